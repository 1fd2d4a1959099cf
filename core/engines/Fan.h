// One fan: its catalogue record (the 1 984-byte image kept in "Fans.dcdat") and the curve object
// the fan-coil models evaluate to find the operating point on the fan's static-pressure curve.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "numerics/BinaryIO.h"
#include "numerics/UnitMath.h"

namespace coolsel {

// Size of one fan record image in the fan list file.
inline constexpr std::size_t kPropFanSize = 1984;
// Points a curve can hold, and the capacity of each short string of the record.
inline constexpr int kFanMaxPoints = 101;
inline constexpr int kFanTextCapacity = 100;

struct PropFan {
  mass Dp{};            // static pressure of curve point i, Pa
  mass VFlow{};         // air volume flow of curve point i, m³/h (ascending for a valid curve)
  std::string FanName;  // UTF-8 in memory, Windows-1251 in the file
  std::string funtype;
  double MaxPower = 0;    // input power, kW
  double MaxCurrent = 0;  // maximum operating current, A
  std::string Voltage;
  double Diametr = 0;     // impeller diameter, mm
  double NoiseLevel = 0;  // sound level at 10 m, dB(A)
  int32_t Pole = 0;       // motor poles; 0 is an EC motor
  double Mass = 0;        // kg
  int32_t Count = 0;      // valid curve points, 0..101

  // The image this record was read from. The file format leaves the padding and the bytes past
  // each string's length undefined; keeping them makes a list that is read and saved unchanged
  // come out byte for byte as it was. A record built in the program has zeros there.
  std::array<unsigned char, kPropFanSize> image{};
};

// The record's image: the image it was read from with every field written over it.
std::string EncodePropFan(const PropFan& fan);
// Reads the record image at `offset` of a file's bytes. A short image, a string longer than its
// field or a point count outside 0..101 gives false and a message naming the file and the
// offset; `fan` is then left as it was.
bool DecodePropFan(const std::string& fileName, std::string_view fileData, std::size_t offset, PropFan& fan,
                   std::string& error);

// The stored bytes of a name as the file keeps it (Windows-1251, cut to 100 characters): names
// are compared in this form.
std::string FanNameKey(std::string_view utf8Name);

// The fan curve. A plain object: the model or window copies a record into Properties.
struct TFan {
  PropFan Properties;

  // Static pressure, Pa, at the flow VF through one fan, m³/h: linear between neighbouring
  // points, outside the curve along the chord from the first to the last point; a curve of
  // fewer than three points gives the pressure of point 0.
  double DpfromVflow(double VF) const;
  // The inverse: flow through one fan, m³/h, at the static pressure DrPr, Pa, by the same rule
  // over the points in reverse order.
  double VFlowfromDP(double DrPr) const;
};

}  // namespace coolsel
