/*
 * Rounds a float to seven significant digits; non-finite values pass unchanged.
 */
#include "printing/reportcells.h"

#include <cmath>

double SingleValue(float value)
{
    if (!std::isfinite(value))
        return double(value);
    return QString::number(double(value), 'g', 7).toDouble();
}
