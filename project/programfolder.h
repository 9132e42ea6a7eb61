#pragma once
// The start of every program of the suite (Duvalon, KANALDEX, Kryons and duvalon-calc): the
// program folder prepared one way, so the three programs find the same tables whatever the
// program that first meets a fresh folder.

#include "platform/appfolder.h"

// PrepareProgramFolder (the shipped files the folder lacks copied in, never over a file the
// folder has), then the shipped tube and refrigerant tables kept available: a shipped table
// whose file name a table of the user holds is copied in under the first free number of its
// kind ("0004.rpt", "R0009.tbl"), unless a table of the folder already holds that tube system
// (its name) or that refrigerant. Such copies are listed in report.seed.copied as
// "R0009.tbl (shipped as R0001.tbl)".
ProgramFolderReport PrepareSuiteProgramFolder();

// Copies of the shipped tables of `shippedFolder` displaced in `target` (see above); what was
// copied and what failed are added to `report`.
void KeepShippedTablesAvailable(const QString& shippedFolder, const QString& target, SeedReport& report);

// The messages of a start: the program folder cannot be written, or shipped files could not
// be copied into it. Nothing is shown when all went well.
void TellProgramFolderProblems(const ProgramFolderReport& report);
