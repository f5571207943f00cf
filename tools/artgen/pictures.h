#pragma once
// One function per picture of the catalogue; each returns the finished
// canvas (8-bit pictures are quantised by the caller).
#include "canvas.h"

Canvas DrawUnitSheet(const char* name);  // "unit0", "unit1", "unit2" or "unitbl"
Canvas DrawGround();                     // "bg"
Canvas DrawCastle();                     // "castle", 24-bit
Canvas DrawFaceWall();                   // "faceWall"
Canvas DrawRightWall();                  // "Rwall"
Canvas DrawLeftWall();                   // "LWall"
Canvas DrawSideStrip();                  // "side"
Canvas DrawFlag();                       // "flag"
Canvas DrawWeaponIcons();                // "weapon"
Canvas DrawCompass();                    // "compas"
Canvas DrawTitle();                      // "scr", 24-bit
