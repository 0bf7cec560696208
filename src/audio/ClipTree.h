#pragma once

#include "AudioStore.h"

#include <QStringList>
#include <functional>
#include <vector>

// The clip files a pair's folder holds on the disk source, found by walking the
// folders the store names (slot, thousand folder, Awf) rather than by trying every ID.
namespace ClipTree {

// Whether links in the tree count as what they point to (the installation's own tree,
// laid out by its user) or as foreign entries never followed (a tree from outside).
enum class Links { Followed, Refused };

struct Found {
    std::vector<ClipKey> clips;
    // Paths below the table folder of entries that are no clip of the pair: other
    // names, other folders, refused links ("." for the table folder itself).
    QStringList foreign;
};

// Every clip of the store's pair in its disk tree.
Found scan(const AudioStore& store, Links links);

// Whether the pair has at least one clip; stops at the first.
bool hasClips(const AudioStore& store, Links links);

} // namespace ClipTree
