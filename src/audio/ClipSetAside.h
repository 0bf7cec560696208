#pragma once

#include <QStringList>

class AudioStore;

// Deleting a record or a pair moves its clips into a folder "deleted" beside them,
// so that a record or pair that later gets the same ID or audio prefixes starts
// without clips, while the learner can still take the old ones back. Recordings
// live in the disk tree only. Each function returns the clips it could not move,
// as "path: reason"; such a clip stays where it was.
namespace ClipSetAside {

inline constexpr char kFolder[] = "deleted";

// Every clip of record `id` of the store's pair, plain and scrambled, in every slot.
QStringList record(const AudioStore& store, int id);
// Every clip below the folder of the pair's table `table`.
QStringList pair(const AudioStore& store, const QString& table);

} // namespace ClipSetAside
