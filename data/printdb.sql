-- The master print database "DVLNMSTR.sqlite": the empty table "My_Table Data" that every
-- export of the print database ("PRNFILE.sqlite") starts from, one row per section record
-- of the open project. The columns are the section record's fields in record order; a text
-- column takes the field with its trailing blanks, Client the owner name of the export.
-- Turned into DVLNMSTR.sqlite at build time by tools/printdb (duvalon_printdb).
CREATE TABLE "My_Table Data" (
  "RecordNumber" INTEGER,         --  1: 16-bit integer
  "Client" TEXT,                  --  2: text, the owner name of the export, any length
  "Thema" TEXT,                   --  3: text, 78 characters
  "Units" TEXT,                   --  4: text, 8 characters
  "LineName" TEXT,                --  5: text, 9 characters
  "SectionName" TEXT,             --  6: text, 7 characters
  "Capacity" REAL,                --  7: single
  "Length" REAL,                  --  8: single
  "RiserLength" REAL,             --  9: single
  "MassFlow" REAL,                -- 10: single
  "VolumeFlow" REAL,              -- 11: single
  "Corners90" INTEGER,            -- 12: 16-bit integer
  "Corners45" INTEGER,            -- 13: 16-bit integer
  "ElbowsRadiusL" INTEGER,        -- 14: 16-bit integer
  "ElbowsRadiusM" INTEGER,        -- 15: 16-bit integer
  "TeeOnRun" INTEGER,             -- 16: 16-bit integer
  "TeeOnRun12" INTEGER,           -- 17: 16-bit integer
  "TeeOnRun14" INTEGER,           -- 18: 16-bit integer
  "TeeThrough" INTEGER,           -- 19: 16-bit integer
  "GlobeValve" INTEGER,           -- 20: 16-bit integer
  "CheckValve" INTEGER,           -- 21: 16-bit integer
  "Othermm" INTEGER,              -- 22: 16-bit integer
  "OtherEquim" INTEGER,           -- 23: 16-bit integer
  "RiserNomiDiameter" TEXT,       -- 24: text, 12 characters
  "RiserInDiameter" REAL,         -- 25: single
  "RCorners90" INTEGER,           -- 26: 16-bit integer
  "RCorners45" INTEGER,           -- 27: 16-bit integer
  "RElbowsRadiusL" INTEGER,       -- 28: 16-bit integer
  "RElbowsRadiusM" INTEGER,       -- 29: 16-bit integer
  "RTeeOnRun" INTEGER,            -- 30: 16-bit integer
  "RTeeOnRun12" INTEGER,          -- 31: 16-bit integer
  "RTeeOnRun14" INTEGER,          -- 32: 16-bit integer
  "RTeeThrough" INTEGER,          -- 33: 16-bit integer
  "RGlobeValve" INTEGER,          -- 34: 16-bit integer
  "RCheckValve" INTEGER,          -- 35: 16-bit integer
  "ROthermm" INTEGER,             -- 36: 16-bit integer
  "ROtherEquim" INTEGER,          -- 37: 16-bit integer
  "RefKind" TEXT,                 -- 38: text, 7 characters
  "PipeType" TEXT,                -- 39: text, 78 characters
  "PipeFileNo" INTEGER,           -- 40: 16-bit integer
  "TotalCapacity" REAL,           -- 41: single
  "MinCapacity" REAL,             -- 42: single
  "MinEvapTemp" REAL,             -- 43: single
  "MinCondTemp" REAL,             -- 44: single
  "EvapTemp" REAL,                -- 45: single
  "CondTemp" REAL,                -- 46: single
  "DesignDrop" REAL,              -- 47: single
  "UnitsC" INTEGER,               -- 48: 16-bit integer
  "GradEv" INTEGER,               -- 49: 16-bit integer
  "GradCon" INTEGER,              -- 50: 16-bit integer
  "GradDrop" INTEGER,             -- 51: 16-bit integer
  "Coolers" INTEGER,              -- 52: 16-bit integer
  "SecondRiserNomi" TEXT,         -- 53: text, 12 characters
  "SecondRiserIn" REAL,           -- 54: single
  "SubCooling" REAL,              -- 55: single
  "TotalPenalty" REAL,            -- 56: single
  "TotalPresDrop" REAL,           -- 57: single
  "TOTALKRYONWEIGHT" REAL,        -- 58: single
  "CondRecNomi" TEXT,             -- 59: text, 12 characters
  "NomiDiameter" TEXT,            -- 60: text, 12 characters
  "OutDiameter" REAL,             -- 61: single
  "Indiameter" REAL,              -- 62: single
  "PipeArea" REAL,                -- 63: single
  "PipeWeight" REAL,              -- 64: single
  "Roughness" REAL,               -- 65: single
  "Velocity" REAL,                -- 66: single
  "Reynolds" REAL,                -- 67: single
  "LamdaCoef" REAL,               -- 68: single
  "RCoef" REAL,                   -- 69: single
  "PresDrop" REAL,                -- 70: single
  "AvaiTemp" REAL,                -- 71: single
  "KryonWeight" REAL,             -- 72: single
  "AeroCooler" INTEGER            -- 73: 16-bit integer
);
