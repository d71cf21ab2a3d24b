#pragma once
// Connects the customer forms of the master data (a library linked before
// this one) to the online taxpayer query. Called once at start-up; until
// then the customer forms say that the query is not available.

void UgyfelAdoszamLekerdezBekot();
