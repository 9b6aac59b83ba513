#pragma once

// Where the drag race's and the open world's gauges put their marks: the needles' own turns
// (degrees, 0 up, counter-clockwise positive) read from the gauge scripts, so a dial's marks and
// its needle always agree.
namespace content::pictures {

struct DialMarks {
  float from, to;        // the needle's turn at the scale's start and end
  int majorSteps;        // numbered marks less one
  int minorPerMajor;     // marks from one numbered mark to the next
  float redFrom, redTo;  // the red part, as fractions of the sweep
};

DialMarks SpeedDialMarks();  // 0 to 240 km/h
DialMarks RevDialMarks();    // 0 to 8 thousand turns a minute
DialMarks NitroDialMarks();  // empty to full

}  // namespace content::pictures
