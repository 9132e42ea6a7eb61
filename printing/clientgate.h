#pragma once
// The two checks that guard the project-manager list and the print roads behind it.

class QWidget;
struct ClientChoice;

// The print dialog's test before it opens the list window or reveals the workbook option:
// fails quietly when "CLIENTS.NAV" is missing; fails with a message naming the file when the
// password's verifier is there but cannot be read; passes when the list has no password;
// otherwise asks for the password and passes when it is the list password.
bool ListPasswordTestPasses(QWidget* parent, ClientChoice& choice);

// The check before the report route: -1 the route may be used, 0 refused. A missing
// "CLIENTS.NAV" refuses, and so does a verifier that cannot be read (with a message); an
// empty list, or one without a password, lets the route be used; otherwise the password
// is asked ("AUTHENTICATION") and verified.
int CheckListPassword(QWidget* parent, ClientChoice& choice);
