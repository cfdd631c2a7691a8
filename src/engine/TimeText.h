#pragma once

#include "ElapsedTime.h"

#include <string>

// Builds the stopwatch's time text, such as "00:01:02:03.4": days (at least
// two digits), hours, minutes and seconds (two digits each), then the tenths
// figure, which is 10 x Fraction rounded half up.
//
// The caller owns the two texts, so they live as long as it wants and keep
// their capacity between calls: once they have grown, a call allocates
// nothing. DisplayText receives the finished text (and is returned);
// NumberText is scratch for one number's digits and means nothing between
// calls. Reads the state only; never changes it.
const std::string& FormatElapsedTime(const TElapsedTime& ElapsedTime, std::string& DisplayText,
                                     std::string& NumberText);
