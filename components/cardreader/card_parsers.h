#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "components/cardreader/card_records.h"

// The card formats: DIN 66003 text, the KVK data template, the member-card layout, the PIN of a
// memory card and the zlib/gzip containers of the eGK. Pure routines without device access.

// Marks a memory card as one of ours (bytes 32-39, padded with spaces).
inline constexpr char MemberCardHeader[] = "MOVANTA";
inline constexpr int MemberHeaderOffset = 32;
inline constexpr int MemberKeyOffset = 40;
inline constexpr int MemberCardLength = 50;

// Card bytes (German reference version of ISO 646) to text and back; whatever the card alphabet
// does not hold becomes a space.
QString DinToAnsi(QByteArrayView bytes);
QByteArray AnsiToDin(const QString& text);

// The KVK data template (tag 60) read from the card; false for anything malformed and for a
// template without an insurance number. The walk stays inside the bytes read: a template that
// claims more is unreadable.
bool ParseKVKTemplate(QByteArrayView cardData, TZorvDevCTAPI_KVK& kvk);

// A customer id as member cards carry it: two letters and eight digits.
bool IsMemberKey(const QString& key);
// The member card's header and key (bytes missing from cardData count as blanks); answers Valid.
bool ParseMemberCard(QByteArrayView cardData, TZorvDevCTAPI_MOVANTA& card);
// Bytes 32-49 of a member card for the key.
QByteArray BuildMemberCardBytes(const QString& memberKey);

// The three PIN bytes of VERIFY: six digits as nibbles, F for a blank.
QByteArray PackPin(const QString& pin);

// Inflates a zlib or gzip stream (header recognised automatically). Throws CardDataError with
// zlib's message for a broken or truncated stream, and for output past MaxInflatedSize.
inline constexpr int MaxInflatedSize = 1 << 20;
QByteArray InflateToString(const quint8* bytes, int count);
