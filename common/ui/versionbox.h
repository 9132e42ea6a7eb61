#pragma once
// The program's version box, shown on a double click of most forms. The main program
// registers it once at start; forms of the libraries below it show it through here.

#include <functional>

class QWidget;

void SetVersionBoxHandler(std::function<void(QWidget*)> handler);
// Shows the registered version box over `parent`; nothing when none is registered.
void ShowRegisteredVersionBox(QWidget* parent);
