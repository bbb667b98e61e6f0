#pragma once

#include <QString>

class Dataset;

// Hands a grid's sort text ("Name ASC,Ort DESC", as GetSortText gives it) to a dataset, the
// way list frames set their query's sort in OnGridSortChange; an empty text unsorts.
// Throws DataError for a field the dataset does not have.
void ApplyGridSortText(Dataset& dataset, const QString& sortText);
