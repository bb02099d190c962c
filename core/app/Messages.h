#pragma once

#include <QString>

#include "core/app/UiPort.h"

namespace q24 {

struct MessageDecl {
  int number;
  MessageKind kind;
  MessageButtons buttons;
  const char* text;  // Latin-1, exactly as the program shows it
};

inline constexpr int kMessageCount = 41;

// The numbered message table. Message 14 takes the image size: use
// tileSizeMessage().
const MessageDecl& messageDecl(int number);
QString messageText(int number);
QString tileSizeMessage(int width, int height);

}  // namespace q24
