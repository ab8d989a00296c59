// File layer: every file of a run is reached through its fixed channel number.
// Open follows the "UNKNOWN" status: an existing file is kept as it is, a
// missing one is created; the first record written empties it, and the file
// ends after the last record written. A file the run never writes keeps its
// content. So a file of a run that stops at any moment (killed included)
// holds either its complete old content or the first records of the new
// run, never the new records over the rest of the old ones, and one who
// reads it while the run goes on finds the same.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "io/filehold.h"

namespace korva {

constexpr int MXCHAN = 100;  // channels 1..99

// How the first record written after an opening replaces the old content.
// AtFirstRecord empties the file then. InPlace writes over the old content
// from the start and cuts the file after the last record at each flush and
// close: for a small file rewritten again and again in a run (the progress
// file, one message at a time), where emptying would cost a write-out of
// the file system at every close (about 1 to 3 ms each, on ext4), and where
// a reader, whose first record is whole either way, may find the rest of an
// older and longer message behind it only until the close.
// Never: a file the run only reads (the run-control and input data files):
// opened only where it exists and can be read, never created.
// ReadOnly: a file the run only reads but makes, empty, where it is missing
// (the stop-request file, for the front end to write into; the plate deck
// and run list a plate run reads); opened as AtFirstRecord, and never held
// against other runs (io/filehold.h).
enum class Replace { AtFirstRecord, InPlace, Never, ReadOnly };

// Opens channel iu on path (trailing blanks removed). Returns false when the
// file can neither be opened nor created (with Replace::Never: does not
// exist or cannot be read, errno saying which), when the name is blank,
// when it names something that is neither a regular file nor a character
// device (errno EISDIR for a directory, ENXIO for a pipe, a socket or a
// block device), when the file is open on another channel, or when a run
// of another process holds the file (errno EWOULDBLOCK, io/filehold.h); the
// channel then stays closed, and records written to it count as lost
// (channelFailed). No opening of the file layer waits: a pipe is refused at
// once, not opened when a peer comes. A file opened to be written (every
// mode but Never and ReadOnly) is held for the run from its opening, before
// anything of it is emptied. The lock is the file's: an opening that
// writes under a name the channel holds looks at the file again, holds it
// when another file is now in its place, and writes nothing of a file that
// a run of another process holds (the opening fails, EWOULDBLOCK, or its
// records count as lost).
bool openChannel(int iu, std::string_view path, Replace how = Replace::AtFirstRecord);
// Holds the existing regular file of path for channel iu before the channel
// opens it (io/filehold.h): a run refused because a run of another process
// holds one of its files is refused before it has opened, made or emptied
// any. The file is looked at here, once: the channel's opening finds it
// held, and its first write looks again (openChannel). Unheld: no such
// file, or one that is no regular file, or no lock to be had on its file
// system.
Hold holdExisting(int iu, std::string_view path);

// Empties the file of an open channel now, as if a first record had been
// written and had nothing in it. Returns false when the file cannot be written.
bool emptyChannel(int iu);
// Starts writing an open channel now, as its first record would (the file
// is emptied then). Returns false when the file cannot be written.
bool beginWriting(int iu);
// Puts an open channel back at its first record: the next read starts there,
// and the next write replaces the old content as a first record does.
void rewindChannel(int iu);
void closeChannel(int iu);  // closing a channel that is not open does nothing
bool channelOpen(int iu);
void closeAllChannels();

// Formatted output: text is appended to the open line of the channel; endLine
// ends the record. writeLine appends and ends in one call.
void putText(int iu, std::string_view text);
// Appends n blanks to the open line as putText does and returns the first of
// them, so that the caller formats cells over them in place: valid until the
// thread writes text again. nullptr when the channel is not open.
char* putBlanks(int iu, std::size_t n);
void endLine(int iu);
void writeLine(int iu, std::string_view text);
// Writes out the records of the channel so far; the file then holds them and
// nothing after them (a reader may look at it while the run goes on).
void flushChannel(int iu);
// True when a record written on channel iu since it was opened has not
// reached its file (it cannot be created or written, a full disk): flushes
// the channel first so that a buffered failure shows. Says so once per
// opening: later calls return false until the channel is opened again.
bool writeFailedOnce(int iu);
// True when, since clearChannelFailures, a record of channel iu did not reach
// its file: a write, flush or close failed, the file could not be created or
// emptied, or a record was written while the last open of the channel had
// failed. path names the file. Flushes the channel first. A failure stays
// on record when the channel is closed; a file the run never writes has none.
bool channelFailed(int iu, std::string& path);
// Counts the records of channel iu as lost, with path as the file: a file
// the run wrote and must read back but cannot open again.
void recordLost(int iu, std::string_view path);
// Forgets every channel's failures and the files it wrote: the start of a run.
void clearChannelFailures();
// Where the name of the regular file that channel iu last wrote in this run
// leads now, and whether that file still holds what the channel wrote there
// (fileid/record.h: Same, Gone, Other, Changed; the records the channel
// gathered go to the file first). path receives the name. A channel that
// wrote nothing in this run, or wrote a device, gives Same; a file that did
// not take every record (channelFailed) is not compared with them.
Named writtenFileNamed(int iu, std::string& path);
// Unformatted output: one record with 4-byte little-endian length markers
// before and after it.
void writeRecord(int iu, const void* bytes, std::size_t n);

// Reading back. A file is read back only when what it gives is what the run
// wrote: one with a record that did not reach it in this run (a full disk,
// a device that refuses and gives zeros without end when read) reads as
// empty, as do one the run wrote that keeps no records (a device, not a
// file), one that is no longer the file the run wrote under its name (a
// file put or made in its place while the run went on) and one that no
// longer holds what the run wrote (emptied or written over in place,
// fileid/record.h), whose records then count as lost too; the run ends with
// the write failure's status at its next check.

// Unformatted input: the next record, which must hold exactly n bytes.
// Returns false at the end of the file, on a record of another size (it is
// then passed over) or when the channel is not open.
bool readRecord(int iu, void* bytes, std::size_t n);

// Checked builds (Debug and sanitizer): LOOPOPEN says whether a parallel
// loop whose bodies must not write a channel directly is open for the
// calling thread (the pile loop gives it, io/pileloop.h); a direct write
// while it is aborts the run with a message naming the channel.
void guardDirectWrites(bool (*loopOpen)());

// Captured output, for report text formatted in parallel (the result
// writers' pile blocks): while the calling thread holds a capture, the
// formatted records it writes on open channels (putText, endLine, writeLine
// and the cell writers) go into the capture, channel by channel, instead of
// the files. writeCaptured then writes them on their channels, in the order
// the caller chooses, and empties the capture (keeping its storage).
struct ChannelCapture {
  std::vector<std::pair<int, std::string>> text;  // channel, its records in order

  // The records of channel iu, added empty when the capture has none yet.
  std::string& of(int iu);
  // The records of channel iu; empty when the capture has none.
  std::string_view records(int iu) const;
  // Every channel's records emptied, their storage kept.
  void emptyText();
};
// Starts capturing into `into` on the calling thread; nullptr ends it.
void captureChannels(ChannelCapture* into);
void writeCaptured(ChannelCapture& captured);

// Writing behind: while on, the long texts of writeCaptured (a pile's block
// of a result table) go to their files on writer threads of the file layer
// instead of the calling thread, which goes on at once: a result set's
// largest files are written, side by side, while its later piles and its
// extreme tables are formatted. Every channel still receives its records in
// the order written; a flush, a check of failures, a rewind or a close of a
// channel first waits until that channel's texts are written. For parallel sections:
// on one thread the calling thread had better write them itself.
void writeBehind(bool on);

// Formatted input: the next record of the channel without its line end (a
// carriage return before the line end is dropped). Returns false at the end of
// the file or when the channel is not open. A record longer than `most`
// characters gives its first most + 1 and ends the reading of the file:
// later reads give the end of the file, so that a file without an end (a
// device such as /dev/zero) is not read on.
bool readLine(int iu, std::string& line, std::size_t most = static_cast<std::size_t>(-1));
// The first bytes of the file of an open channel, at most `most` of them,
// for a file of which only the start counts and that may have no end;
// false when the file cannot be read. The next read starts at the first
// record again.
bool readStart(int iu, std::string& text, std::size_t most);
// Number of records read so far on the channel (for messages naming a line).
int linesRead(int iu);

}  // namespace korva
