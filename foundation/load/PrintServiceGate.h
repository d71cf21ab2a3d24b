#pragma once
// Qt's printer objects and its print dialog ask the printing system on the
// window's thread, through the CUPS library, which waits a minute for every
// request a scheduler takes and never answers. The calling thread's
// questions are sent through a gate in this process instead: a local socket
// that passes every byte to the scheduler and back, and cuts a connection
// whose request got no answer within kGateAnswerMs. Once a question was cut
// (or one asked off the window's thread went unanswered), the gate refuses
// every new question at once, so the window's next calls learn within
// moments that there is no printer; an answer to a question asked off the
// window's thread opens the gate again.

#include <QByteArray>

// How long the gate waits for the scheduler's answer to a question.
constexpr int kGateAnswerMs = 600;

// Points the calling thread's CUPS library at the gate (started on the first
// call); the gate passes the questions to the scheduler that the
// environment and the configuration name at the time of each question.
// Called again after anything set the thread's scheduler address.
void gatePrintServiceQuestions();

// The gate's socket ("" when it could not be started).
QByteArray printServiceGateAddress();

// The scheduler answered a question: the gate lets questions through again.
void printServiceAnswered();
// The scheduler did not answer a question in time: the gate refuses new
// questions at once until it answers one again.
void printServiceSilent();
// True while the gate refuses questions.
bool printServiceTakenForSilent();
