#pragma once

#include "data/core/db_error.h"

// A report that cannot be read, prepared or written; the message is German and shown as it stands.
class ReportError : public DataError {
public:
    using DataError::DataError;
};
