#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// One check-in attempt of a customer: what the customer could be charged for today, the courses
// of today and the lines the front desk is told. Built by the engine (check_in_out.h) and the
// service rules (service_rules.h); kept while the customer waits on the message list.

// Info-panel lines with their priorities.
using CheckInLines = std::vector<std::pair<QString, quint8>>;

namespace CheckInPriority {
inline constexpr quint8 Remark = 1;  // black
inline constexpr quint8 Hint = 2;    // green
inline constexpr quint8 Warning = 3; // red
inline constexpr quint8 Error = 4;   // red
} // namespace CheckInPriority

// Why a service may still be ticked but blocks a direct check-in.
enum TRuleFlag : quint8 {
    rfWeekday = 4,       // not on one of the allowed weekdays
    rfWeekCount = 8,     // the count of the week (prescription) or period (contract) is reached
    rfNoWeekCount = 16,  // the prescription gives no weekly count
    rfBeforeWindow = 64, // before the course's check-in window
    rfAfterWindow = 128, // after it
};

// Why no service was left (NoServiceReasons).
enum TNoServiceReason : quint8 { nsUsedToday = 2, nsExpired = 4, nsNotYetValid = 8 };

// A message line that stands for a text built when it is shown: the character 7 and four digits.
inline constexpr int kCodeAlreadyCheckedIn = 1;
QString CheckInCodeLine(int code);

// The server's DAYOFWEEK of a date: 1 Sunday .. 7 Saturday.
int SqlDayOfWeek(const QDate& date);

// One chargeable service of a prescription or contract.
class TLeistung2 {
public:
    QString HM;
    QString DPZ_Art;
    QString Uebrig;
    int DPZ = 0;
    int Z = 0;
    int TNZ = 0;
    int VM = 0;
    int Remaining = 0;
    int Leistung_ID = 0;
    // The kind of the record the service came from (a merged contract keeps its prescription's).
    int RezeptArtID = 0;
    QDate GueltigAb;
    QDate GueltigBis;
    // Minutes after midnight; none without a course today.
    std::optional<int> WindowStart;
    std::optional<int> WindowEnd;
    int Wochentage = 0;
    bool IsFlatrate = false;
    bool IsPrescriptionService = false;
    bool IsUnitCount = false;
    bool Selected = false;
    int AnzHeute = 0;
    int aw = 0;
    quint8 RuleFlags = 0;
    bool FewLeft = false;
    int noCIO = 0;
    // The date of the latest provision for billing of a corrected prescription (noCIO).
    QDate ProvidedUntil;

    int Bit() const { return 1 << Leistung_ID; }
};

// One active course assignment of today's services.
class TKursData {
public:
    QString Serien_ID;
    QTime StartTime;
    bool IsToday = false;
    int Weekday = 0; // 1 Sunday .. 7 Saturday
    QString CourseName = QStringLiteral("<inv. Kursname>");
    QString RKV_ID;
    bool Selected = false;
};

// One prescription or contract of the customer with its admissible services.
class TRezept {
public:
    int RezeptArtID = 0; // 0 for a contract
    QString Rezept_ID;
    QString Verordnung_ID;
    QString KindName;
    QString Modellname;
    std::vector<std::unique_ptr<TLeistung2>> Services;
    bool MergedAway = false;
    bool HasMergedServices = false;
    bool CertifiedCourse = false;
    QDateTime VisitTime;

    // The first service that came from a prescription (of a merged contract: its prescription's).
    TLeistung2* FirstPrescriptionService() const;
    // OR of the bits of the selected services, of the prescription part or of the rest.
    int SelectedBits(bool prescriptionPart) const;
    int SelectedBits() const;
    bool AnySelected() const;
};

// The customer during one check-in, kept while waiting on the message list.
class TKunde {
public:
    TKunde(const QString& customerNo, int location, const QDateTime& checkInTime);

    bool CertCourseWarned = false;
    bool InactiveCourseWarned = false;
    bool HasOpenPhysio = false;
    QString AnredeSubject;
    QString AnredePronoun;
    QString AnredeObject;
    QString CustomerNo;
    QString LocationText;
    QString DisplayName;
    int Anrede_ID = 0;
    std::vector<std::unique_ptr<TRezept>> Entries;
    QDateTime CheckInTime; // invalid: the server's time, filled in by the status
    QDateTime ServerNow;   // the server's time when the status was read
    int VisitsToday = 0;
    quint8 NoServiceReasons = 0;
    bool CheckedIn = false;
    bool RepeatConfirmed = false;
    QString Remarks;
    CheckInLines Messages;
    std::vector<std::unique_ptr<TKursData>> Courses;

    int Location() const { return LocationText.toInt(); }
    void SetSalutation(int anredeId);
    void AddLine(const QString& text, quint8 priority) { Messages.emplace_back(text, priority); }
    void RemoveCode(int code);
    // The lines as the front desk reads them, codes turned into text.
    CheckInLines ShownLines() const;
    QString LineText(const QString& line) const;
    TRezept* Entry(const QString& rezeptId) const;
    int CoursesToday() const;

    // ---- writing (checkin_write.cpp)
    // The series of the first course of today of the record that is ticked or the customer's only
    // course today; unless signatures are on, the entry's visit time moves to the course start.
    QString FindCourseSeries(TRezept& entry, const QString& rkvId);
    // Writes the entry's visits: a merged entry one on its prescription and one on the contract,
    // both or neither. True when every visit it had to write was written; false for no entry.
    bool CheckIn(TRezept* entry);
};
