# Tessork.vst3 through the VST3 ABI (filled in by the VST3 test suites).
