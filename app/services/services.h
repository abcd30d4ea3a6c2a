#pragma once

#include "services/api_expense.h"
#include "services/api_logistics.h"
#include "services/api_product.h"
#include "services/api_report.h"
#include "services/api_tracking.h"
#include "services/api_user.h"
#include "services/outbox.h"
#include "services/service_client.h"
#include "services/stored_catalogue.h"

// The program's services, made once by the application with the client they send through and
// reached through the application context (`AppContext::services`, `Screen::services()`).
struct Services
{
    // `store`: the program's local store (kept catalogue, outbox); it must outlive the services.
    Services(const ServiceClient &client, LocalStore *store)
        : client(client), user(client), product(client), payment(client), report(client), tracking(client), logistics(client), expense(client),
          outbox(client, store), catalogue(client, store, &outbox)
    {
    }

    // What the services send through, for a request of the program's own (the event channel).
    ServiceClient client;
    ApiUser user;
    ApiProduct product;
    ApiPayment payment;
    ApiReport report;
    ApiTracking tracking;
    ApiLogistics logistics;
    ApiExpense expense;
    // Writes made while the server could not be reached, and the catalogue kept for then.
    Outbox outbox;
    StoredCatalogue catalogue;
};
