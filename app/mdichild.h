#pragma once
// A child form of the main window whose menus show in the main window's menu bar while
// it is the active child.

#include <QList>

class QMenu;

class MdiMenuOwner
{
public:
    virtual ~MdiMenuOwner() = default;
    virtual QList<QMenu*> barMenus() const = 0;
};
