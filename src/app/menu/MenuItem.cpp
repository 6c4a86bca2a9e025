/*
 * Supplies defaults so that a subclass overrides only what it needs; one that passes an empty
 * caption must override label() to show any text.
 */
#include "app/menu/MenuItem.h"

#include <utility>

namespace inkfly {

MenuItem::MenuItem(std::string caption) : caption(std::move(caption)) {}

void MenuItem::activate(Menu&) {}
void MenuItem::left(Menu&) {}
void MenuItem::right(Menu&) {}
bool MenuItem::positiveInk() const { return true; }
std::string MenuItem::label() const { return caption; }

}  // namespace inkfly
