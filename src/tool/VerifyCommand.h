#pragma once

#include <QStringList>
#include <QTextStream>

// zvk-tool verifier FOLDER --members LIST --cty CTY [--fenetre MINUTES]
//                  [--uniques garder|retirer] [--penalite N] [-o FOLDER]
int runVerifyCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
