#pragma once
// Where a requested file lives: the root directory as the server stores it,
// and the refusal of names that would lead out of it.

#include <QString>
#include <optional>

namespace tftp {

// An empty root stays empty (the current folder); a root ending in a
// separator stays as it is; any other gets the platform's separator.
QString NormaliseRoot(const QString& root);

// The path of the file `name` under the normalised `root`, or nothing when the
// name could reach a file outside the root: an empty name, an absolute name,
// a drive prefix, a ".." component (either separator counts), or a path whose
// existing part resolves (through links) to somewhere outside the root.
// A name whose file or folder does not exist yet resolves to its path; opening
// it then fails in the ordinary way.
std::optional<QString> ResolveInsideRoot(const QString& root, const QString& name);

}  // namespace tftp
