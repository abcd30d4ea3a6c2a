#pragma once

class AppContext;
class Navigator;

// The screens of the profile area: sign-in, sign-up and the shop profile.
namespace ProfileRoutes {
void registerRoutes(Navigator &navigator, AppContext &context);
}
