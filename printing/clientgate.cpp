/*
 * Guards the project-manager list with its password. Both entry points first look for the list and
 * read the verifier file. They then pass without asking, refuse, or show the password box and
 * check what was typed against the verifier. An unreadable verifier always refuses, with a
 * message.
 */
#include "printing/clientgate.h"

#include "platform/filelookup.h"
#include "platform/messages.h"
#include "printing/core/clientlist.h"
#include "printing/frmclpass.h"

#include <QFileInfo>

namespace {

bool AskAndVerify(QWidget* parent, ClientChoice& choice, FrmCLPass::Mode mode)
{
    // Whatever the box leaves in choice.TypedPassword is what gets verified; the result of exec
    // itself is not looked at.
    FrmCLPass box(mode, choice, parent);
    box.exec();
    return VerifyClientListPassword(ClientPasswordPath(), choice.TypedPassword);
}

// A verifier that is there but cannot be read keeps the list shut, and says why; only a
// missing verifier means "no password". True when the verifier could be read or is missing.
bool VerifierReadable(const ClientPasswordRead& read)
{
    // A verifier file that is not there counts as readable; the callers then treat the list as
    // having no password.
    if (!read.exists || read.ok)
        return true;
    MsgBox(QStringLiteral("The password file of the list of PROJECT MANAGERS \"%1\" cannot be read: %2\n"
                          "The list stays locked until the file can be read again.\n")
               .arg(ClientPasswordPath(), read.error),
           MsgExclamation, QStringLiteral("  ! !   ATTENTION   ! ! "));
    return false;
}

} // namespace

bool ListPasswordTestPasses(QWidget* parent, ClientChoice& choice)
{
    if (FindFileNoCase(ClientListPath()).isEmpty())
        return false;
    const ClientPasswordRead verifier = ReadClientPassword(ClientPasswordPath());
    if (!VerifierReadable(verifier))
        return false;
    if (!verifier.exists)
        return true;
    return AskAndVerify(parent, choice, FrmCLPass::Mode::ExistingPassword);
}

int CheckListPassword(QWidget* parent, ClientChoice& choice)
{
    const QString list = FindFileNoCase(ClientListPath());
    if (list.isEmpty())
        return 0;
    const ClientPasswordRead verifier = ReadClientPassword(ClientPasswordPath());
    if (!VerifierReadable(verifier))
        return 0;
    // An empty list file, or no verifier at all, opens the route without asking; an unreadable
    // verifier has already refused above.
    if (QFileInfo(list).size() == 0 || !verifier.exists)
        return -1;
    return AskAndVerify(parent, choice, FrmCLPass::Mode::Authentication) ? -1 : 0;
}
