#pragma once

#include <QString>

class QWidget;

// What the customer screens need of the contracts area: the contract-term dialog and the services
// of a contract beside the card's contract list. The contracts library implements them and
// installs them at start-up; until then the actions stay disabled and the details stay empty.

// "Vertragslaufzeit bearbeiten".
class ContractTermService {
public:
    virtual ~ContractTermService() = default;

    // Shows the term dialog of the contract at the location, captioned `caption`, modally; true
    // when the term was changed.
    virtual bool EditVertragLaufzeit(QWidget* owner, const QString& vertragId, int standortId,
                                     const QString& caption) = 0;

    static ContractTermService* Installed() { return slot(); }
    static void Install(ContractTermService* service) { slot() = service; }

private:
    static ContractTermService*& slot()
    {
        static ContractTermService* service = nullptr;
        return service;
    }
};

// The services of one contract with their usage counters, as a widget inside a host.
class ContractDetailsFrame {
public:
    virtual ~ContractDetailsFrame() = default;
    // The widget itself; the host's layout takes it and its parent owns it.
    virtual QWidget* Widget() = 0;
    // Shows the services of the contract at the location; an empty id empties the view.
    virtual void LoadLeistungen(const QString& vertragId, int standortId) = 0;
};

class ContractDetailsService {
public:
    virtual ~ContractDetailsService() = default;

    // A new details view as a child of `parent` (which owns it).
    virtual ContractDetailsFrame* CreateVertragDetails(QWidget* parent) = 0;

    static ContractDetailsService* Installed() { return slot(); }
    static void Install(ContractDetailsService* service) { slot() = service; }

private:
    static ContractDetailsService*& slot()
    {
        static ContractDetailsService* service = nullptr;
        return service;
    }
};
