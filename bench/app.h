#pragma once

namespace vosa::bench {

// The app itself, signed in with the demo family against a stand-in gateway on loopback, as its user would go through
// it: the cards dragged, and each card and each of its tabs zoomed open, scrolled and zoomed shut.
int runApp();

// The family's shopping list made this long, opened, and flung down and up three times.
int runShopping(int items);

} // namespace vosa::bench
