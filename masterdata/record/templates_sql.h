#pragma once

#include <QString>

// The statement a template of the remedies catalogue is read with; its writes are beside it in
// template_record.h.

// The flag column of a provider group (1 to kHmkGroupCount): "K1" … "K9".
QString TemplateGroupField(int group);
// The template with its provider groups as flag columns K1 … K9; with `isNew` no row, for a new one.
QString SqlTemplate(const QString& hmlId, bool isNew);
