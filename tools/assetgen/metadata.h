// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "image.h"

namespace assetgen {

// Who made a picture and what it shows, written into its metadata segments.
struct Credits {
  std::string title;
  std::string artist;
  std::string software;
  std::string copyright;
};

// Payloads of the JPEG application segments, each starting with its identifier.
Bytes MakeExifPayload(const Credits& credits);       // APP1 "Exif"
Bytes MakeXmpPayload(const Credits& credits);        // APP1 XMP namespace
Bytes MakePhotoshopPayload(const Credits& credits);  // APP13 "Photoshop 3.0"
Bytes MakeAdobePayload();                            // APP14 "Adobe", YCbCr transform

// The bare XMP packet, for PNG's iTXt.
std::string MakeXmpPacket(const Credits& credits);

}  // namespace assetgen
