#include "attendance/daylist/daylist_courses.h"

#include <QStringList>
#include <QTime>

#include "data/core/db_connection.h"
#include "data/core/sql_literals.h"
#include "data/domain/visit_records.h"

namespace {

constexpr int TextSize = 22;

constexpr int Grey = 8421504;
constexpr int Waiting[2] = {8911466, 16765102};
constexpr int Started[2] = {13158600, 14211288};

QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

QString fitted(const QString& text)
{
    return text.left(TextSize);
}

} // namespace

QString SqlCoursesOfDay(int standort, const QDate& day, const QString& courseNumbers)
{
    const QString d = sqlfDate(true, day);
    const QString location = QString::number(standort);
    const QString assignedOnDay = QStringLiteral("kuz.GueltigAb<=") + d + QStringLiteral(" AND (kuz.GueltigBis>=") + d +
                                  QStringLiteral(" OR kuz.GueltigBis IS NULL)");
    QStringList l;
    l << QStringLiteral("SELECT x.Bezeichnung,x.Serien_ID,x.Zeit_Start,x.Zeit_Ende,x.Standort_ID")
      << QStringLiteral(",(SELECT COUNT(*) FROM tab_kurse_zuordnungen kuz WHERE kuz.Standort_ID=x.Standort_ID AND "
                        "kuz.Serien_ID=x.Serien_ID AND ") +
             assignedOnDay + QStringLiteral(") Z")
      << QStringLiteral(",IFNULL(av.A,0) A,IFNULL(av.S,0) S") << QStringLiteral("FROM (")
      << QStringLiteral("SELECT ku.Bezeichnung,s.Serien_ID,s.Zeit_Start,s.Zeit_Ende,s.Standort_ID")
      << QStringLiteral("FROM tab_kurse ku")
      << QStringLiteral("INNER JOIN tab_kurs_serien s USING(Kurs_ID,Standort_ID)") << QStringLiteral("WHERE 1")
      << QStringLiteral("AND ku.GueltigAb<=") + d + QStringLiteral(" AND (ku.GueltigBis>=") + d +
             QStringLiteral(" OR ku.GueltigBis IS NULL)")
      << QStringLiteral("AND s.GueltigAb<=") + d + QStringLiteral(" AND (s.GueltigBis>=") + d +
             QStringLiteral(" OR s.GueltigBis IS NULL)")
      << QStringLiteral("AND CASE s.SerieIntervall WHEN 2 THEN DATEDIFF(") + d +
             QStringLiteral(",s.GueltigAb)%7=0 WHEN 3 THEN DATEDIFF(") + d +
             QStringLiteral(",s.GueltigAb)%14=0 WHEN 4 THEN DATEDIFF(") + d +
             QStringLiteral(",s.GueltigAb)%28=0 ELSE 0 END")
      << QStringLiteral("AND s.Standort_ID=") + location;
    if (!courseNumbers.isEmpty()) {
        // Whole numbers only: the list was read from the stored map as such.
        QStringList numbers;
        for (const QString& part : courseNumbers.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool whole = false;
            const int number = part.trimmed().toInt(&whole);
            if (whole)
                numbers << QString::number(number);
        }
        if (numbers.isEmpty())
            numbers << QStringLiteral("0");
        l << QStringLiteral("AND CAST(RIGHT(s.Kurs_ID,8) AS SIGNED) IN(") + numbers.join(QLatin1Char(',')) +
                 QLatin1Char(')');
    }
    l << QStringLiteral(") x")
      // Attendances of the day in the series by its participants, and those through one-day
      // assignments.
      << QStringLiteral("LEFT JOIN (SELECT kuz.Serien_ID,COUNT(vd.Verlauf_ID) A,"
                        "SUM(kuz.GueltigAb=kuz.GueltigBis) S FROM tab_kurse_zuordnungen kuz")
      << QStringLiteral("INNER JOIN tab_besuchsverlauf v ON kuz.Standort_ID=v.StandortID AND kuz.RKV_ID=v.RKV_ID")
      << QStringLiteral("INNER JOIN tab_besuchsverlauf_details vd ON vd.Standort_ID=v.StandortID AND "
                        "vd.Verlauf_ID=v.Verlauf_ID AND vd.Serien_ID=kuz.Serien_ID")
      << QStringLiteral("WHERE kuz.Standort_ID=") + location + QStringLiteral(" AND ") + assignedOnDay
      << QStringLiteral("AND v.Datum BETWEEN ") + sqlfDateRange(day, day) + QStringLiteral(" AND ") +
             SqlUsedUnit(QStringLiteral("v"))
      << QStringLiteral("GROUP BY kuz.Serien_ID) av ON av.Serien_ID=x.Serien_ID")
      << QStringLiteral("ORDER BY x.Zeit_Start,x.Serien_ID");
    return l.join(kSqlLineBreak) + kSqlLineBreak;
}

QList<CourseOfDay> ReadCoursesOfDay(const SqlRows& rows)
{
    QList<CourseOfDay> series;
    for (size_t row = 0; row < rows.rows.size(); ++row) {
        CourseOfDay course;
        course.bezeichnung = rows.value(row, QStringLiteral("Bezeichnung")).toString();
        course.serienId = rows.value(row, QStringLiteral("Serien_ID")).toString();
        course.zeitStart = rows.value(row, QStringLiteral("Zeit_Start")).toInt();
        course.zeitEnde = rows.value(row, QStringLiteral("Zeit_Ende")).toInt();
        course.z = rows.value(row, QStringLiteral("Z")).toInt();
        course.a = rows.value(row, QStringLiteral("A")).toInt();
        course.s = rows.value(row, QStringLiteral("S")).toInt();
        series << course;
    }
    return series;
}

QList<CoursePanelRow> CoursePanelRows(const QList<CourseOfDay>& series, const QDate& day, const QDateTime& now)
{
    QList<CoursePanelRow> rows;
    if (series.isEmpty()) {
        for (const char* text : {"Keine Kurse", "an diesem", "Tag"}) {
            CoursePanelRow row;
            row.rowCnt = static_cast<int>(rows.size());
            row.color = Grey;
            row.bold = true;
            row.txt = QString::fromUtf8(text);
            rows << row;
        }
        return rows;
    }
    int toggle = 0;
    for (const CourseOfDay& course : series) {
        const QDateTime start(day, QTime(0, 0).addSecs(course.zeitStart * 60));
        const QDateTime end(day, QTime(0, 0).addSecs(course.zeitEnde * 60));
        const int color = start < now ? Started[toggle] : Waiting[toggle];
        const QString texts[3] = {course.bezeichnung,
                                  start.toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
                                      end.toString(QStringLiteral("HH:mm")),
                                  QStringLiteral("Z ") + twoDigits(course.z) + QStringLiteral(" | A ") +
                                      twoDigits(course.a) + QStringLiteral(" | S ") + twoDigits(course.s)};
        for (int rowCnt = 0; rowCnt < 3; ++rowCnt) {
            CoursePanelRow row;
            row.serienId = course.serienId;
            row.rowCnt = rowCnt;
            row.beginn = start;
            row.color = color;
            row.alignment = rowCnt == 1 ? 2 : 0;
            row.bold = rowCnt == 0;
            row.txt = fitted(texts[rowCnt]);
            rows << row;
        }
        toggle = 1 - toggle;
    }
    return rows;
}

QColor ColorOfBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
