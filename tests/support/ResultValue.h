#pragma once
// A test's check of a result against a value: equal when the result is a
// success that holds the value (as std::expected compares), so that
// EXPECT_EQ(loginBelep(...), LoginEredmeny::Sikeres) fails for a refusal.

#include "foundation/result/Result.h"

template <class T> bool operator==(const Result<T>& result, const T& value) {
    return result.ok() && result.value() == value;
}
