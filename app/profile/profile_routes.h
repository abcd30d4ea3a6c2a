#pragma once

class AppContext;
class Navigator;

// The screens of the profile area: sign-in and sign-up.
namespace ProfileRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
