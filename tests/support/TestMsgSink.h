#pragma once
// A message sink for tests: records every box and answers from a script.

#include "foundation/text/MsgSink.h"

#include <QList>
#include <QStringList>

class TestMsgSink : public MsgSink {
public:
    TestMsgSink() { setMsgSink(this); }
    ~TestMsgSink() override { setMsgSink(nullptr); }
    TestMsgSink(const TestMsgSink&) = delete;
    TestMsgSink& operator=(const TestMsgSink&) = delete;

    int show(const MsgRequest& request) override {
        shown.append(request);
        if (!answers.isEmpty())
            return answers.takeFirst();
        return request.buttons == MsgButtons::Ok ? IdOk : defaultAnswer;
    }

    // Answers given in order to the next questions; then defaultAnswer.
    QList<int> answers;
    int defaultAnswer = IdNo;
    QList<MsgRequest> shown;

    QStringList texts() const {
        QStringList out;
        for (const auto& r : shown)
            out << r.text;
        return out;
    }
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QString lastCaption() const { return shown.isEmpty() ? QString() : shown.last().caption; }
};
