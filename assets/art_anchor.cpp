// A static library needs one source of its own; the pictures themselves come in
// through the resource objects that Qt attaches to it.
namespace {
[[maybe_unused]] constexpr int kArtLibrary = 0;
}
