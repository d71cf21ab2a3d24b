#pragma once
// The main window's commands that open a report: summaries, lists, browsers
// and charts, each after asking what it needs (a period, a kind of date).

void kimutatasInditokRegisztral();
