#pragma once

#include <QString>

#include <functional>

#include "data/core/db_error.h"

// The message of the DataError the call raises; empty when it raises none.
inline QString RaisedText(const std::function<void()>& call)
{
    try {
        call();
    } catch (const DataError& e) {
        return e.message();
    }
    return {};
}
