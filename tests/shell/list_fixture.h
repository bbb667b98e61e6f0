/*
 * Fills the test database once per suite with two locations, four places and four customers, and
 * derived test classes read these rows through db(). The numbers tie the rows together: a customer
 * names its location and its place, and its details row repeats the customer number and the
 * location.
 */
#pragma once

#include "support/rows.h"
#include "support/test_database.h"

// The lists' own small world, apart from the demo data that grows with every screen: Mitte has
// Müller, Schmidt and Fischer (who lives in the Müllerstraße), Nord has Weber.
class ListFixtureTest : public DbTest {
public:
    static void SetUpTestSuite()
    {
        // Must come first, as the next line already uses db().
        DbTest::SetUpTestSuite();
        const Rows rows(db());
        rows.location(1, "Mitte", "Movanta Mitte").insert();
        rows.location(2, "Nord", "Movanta Nord").insert();
        rows.place(100001, "10115", "Berlin").set("Staat_ID", 1).insert();
        rows.place(100002, "10437", "Berlin").set("Staat_ID", 1).insert();
        rows.place(100003, "13347", "Berlin").set("Staat_ID", 1).insert();
        rows.place(100004, "14467", "Potsdam").set("Staat_ID", 1).insert();
        // KN00000001 occurs at both locations, so a customer is identified by number and location
        // together. A list that leaves out the location would show Weber under the same number as
        // Müller.
        const struct {
            int standort;
            const char* id;
            const char* vorname;
            const char* name;
            const char* strasse;
            int ort;
            int anrede;
            const char* born;
        } customers[] = {
            {1, "KN00000001", "Anna", "Müller", "Chausseestraße 12", 100001, 2, "1958-03-14"},
            {1, "KN00000002", "Peter", "Schmidt", "Kastanienallee 7", 100002, 1, "1949-11-02"},
            {1, "KN00000003", "Lena", "Fischer", "Müllerstraße 101", 100003, 2, "1985-07-21"},
            {2, "KN00000001", "Maria", "Weber", "Brandenburger Straße 22", 100004, 2, "1962-05-30"},
        };
        for (const auto& c : customers) {
            rows.customer(c.id, c.vorname, c.name)
                .at(c.standort)
                .address(c.strasse, c.ort)
                .salutation(c.anrede)
                .born(c.born)
                .insert();
            rows.customerDetails(c.id).at(c.standort).insert();
        }
    }
};
