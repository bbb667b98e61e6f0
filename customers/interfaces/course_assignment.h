#pragma once

#include <QString>

class QWidget;

// "Kurszuordnung vornehmen": assigns one prescription or contract of a customer to course
// series. The customer card and the prescription frame call it; the courses screens implement it
// and install it at start-up. Until one is installed the actions that open it stay disabled.
class CourseAssignmentService {
public:
    virtual ~CourseAssignmentService() = default;

    // Loads the service (Rezept_ID or contract id) of the customer at the location and, when it
    // could be loaded, shows the modal dialog owned by `owner`; false when it did not open.
    // rezeptArtId is the service kind as text ("1", "2", "3", "5"; contracts "4" or "6").
    virtual bool ShowKurszuweisung(QWidget* owner, const QString& rkvId, const QString& kundenId,
                                   const QString& standortId, const QString& rezeptArtId) = 0;

    // The installed service (not owned); nullptr while none is.
    static CourseAssignmentService* Installed() { return slot(); }
    static void Install(CourseAssignmentService* service) { slot() = service; }

private:
    static CourseAssignmentService*& slot()
    {
        static CourseAssignmentService* service = nullptr;
        return service;
    }
};
