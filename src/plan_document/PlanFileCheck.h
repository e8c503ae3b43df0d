#pragma once
// Whether a file is a plan at all, before it is read: a picture or a program read as a
// script would give an empty plan, and a window or host bound to it would lose the plan
// it had. The editor's Open and the widget's Load refuse such a file with one message.

#include <QString>

namespace molvex {

// True when the file holds a plan command, or nothing but blanks (an empty plan). A file
// that is missing, no regular file or unreadable also passes: the reader names its fault.
bool HoldsPlan(const QString& fileName);

// Raises "<file> is not a plan file: none of its lines is a plan command ..." unless
// HoldsPlan.
void RequirePlanFile(const QString& fileName);

}  // namespace molvex
