#pragma once

class Dataset;

// Text columns of the customer tables are NOT NULL with an empty default: a text field the
// user left empty is written as an empty text. Only for a record in edit or insert state; an
// edited record keeps the NULLs that were not assigned, which its update leaves alone.
void BlankNullTexts(Dataset& rows);
