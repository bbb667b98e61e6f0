#pragma once

#include "support/test_database.h"

// The lists' own small world, apart from the demo data that grows with every screen: Mitte has
// Müller, Schmidt and Fischer (who lives in the Müllerstraße), Nord has Weber.
class ListFixtureTest : public DbTest {
public:
    static void SetUpTestSuite()
    {
        DbTest::SetUpTestSuite();
        db().execute(QStringLiteral("INSERT INTO tab_standorte (Standort_ID, BezeichnungKurz, Bezeichnung) VALUES "
                                    "(1, 'Mitte', 'Movanta Mitte'), (2, 'Nord', 'Movanta Nord')"));
        db().execute(QStringLiteral("INSERT INTO tab_orte (Ort_ID, PLZ, Ort, Staat_ID) VALUES "
                                    "(100001, '10115', 'Berlin', 1), (100002, '10437', 'Berlin', 1), "
                                    "(100003, '13347', 'Berlin', 1), (100004, '14467', 'Potsdam', 1)"));
        db().execute(QStringLiteral(
            "INSERT INTO tab_kunden (StandortID, Kunden_ID, Name_1, Name_2, Strasse, Ort_ID, IstAktiv, Anrede_ID, "
            "Geburtsdatum) VALUES "
            "(1, 'KN00000001', 'Anna', 'Müller', 'Chausseestraße 12', 100001, 1, 2, '1958-03-14'), "
            "(1, 'KN00000002', 'Peter', 'Schmidt', 'Kastanienallee 7', 100002, 1, 1, '1949-11-02'), "
            "(1, 'KN00000003', 'Lena', 'Fischer', 'Müllerstraße 101', 100003, 1, 2, '1985-07-21'), "
            "(2, 'KN00000001', 'Maria', 'Weber', 'Brandenburger Straße 22', 100004, 1, 2, '1962-05-30')"));
        db().execute(QStringLiteral("INSERT INTO tab_kunden_details (StandortID, Kunden_ID) VALUES "
                                    "(1, 'KN00000001'), (1, 'KN00000002'), (1, 'KN00000003'), (2, 'KN00000001')"));
    }
};
