#pragma once
// The one shape a call below the windows answers in: its value, or the
// Hungarian text of why there is none. The caller decides what to do with
// the text (a window shows it; a lower layer passes it on); nothing below
// the windows shows a message itself.
//
//     Result<int> szlaSzam(const QString& text) {
//         bool ok = false;
//         const int n = text.toInt(&ok);
//         if (!ok)
//             return Failure(QStringLiteral("Hibás szám: %1").arg(text));
//         return n;
//     }
//
//     const Result<int> r = szlaSzam(s);
//     if (!r.ok()) {
//         msgError(r.error(), this);
//         return;
//     }
//     use(r.value());
//
// Result<void> is the same without a value: `return {};` for success.
// A failure may carry an empty text where there is nothing to tell (the user
// cancelled, or the message was already shown); ok() alone tells success.
// Nothing here throws: asking a failure for its value is a programming fault
// (an assertion in a debug build).

#include <QString>
#include <QtGlobal>
#include <utility>
#include <variant>

// The error half of a result: converts to a Result of any type.
struct Failure {
    explicit Failure(QString text = {}) : text(std::move(text)) {}
    QString text;
};

template <class T> class [[nodiscard]] Result {
public:
    Result(const T& value) : state_(std::in_place_index<0>, value) {}
    Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.text)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& {
        Q_ASSERT(ok());
        return *std::get_if<0>(&state_);
    }
    T& value() & {
        Q_ASSERT(ok());
        return *std::get_if<0>(&state_);
    }
    T&& value() && {
        Q_ASSERT(ok());
        return std::move(*std::get_if<0>(&state_));
    }
    // The value, or Fallback for a failure.
    T valueOr(T fallback) const { return ok() ? value() : std::move(fallback); }

    // The Hungarian text of the failure; empty for a success.
    QString error() const { return ok() ? QString() : *std::get_if<1>(&state_); }

private:
    std::variant<T, QString> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), error_(std::move(failure.text)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    QString error() const { return error_; }

private:
    bool failed_ = false;
    QString error_;
};
