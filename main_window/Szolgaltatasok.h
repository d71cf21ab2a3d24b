#pragma once
// Lower libraries reach the higher ones (printing, online client, pickers)
// through functions registered here once, before the start-up runs.

void szolgaltatasokRegisztral();
