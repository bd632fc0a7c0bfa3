#pragma once

namespace zensomat::bench {

// The largest resident size this process has had, in KiB; -1 where the system has no
// way to tell.
long peak_resident_kib();

}  // namespace zensomat::bench
