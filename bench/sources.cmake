# The files the build compiles, written by scripts/update-sources.sh from
# the files on disk: run it again after adding, moving or removing one.

set(bench_SOURCES
  CleanupBench.cpp
  CoreAIBench.cpp
  DictationLatencyBench.cpp
  HistoryBench.cpp
  HistoryWindowBench.cpp
  HomeBench.cpp
  InsertionBench.cpp
  InsightsBench.cpp
  InsightsSnapshotBench.cpp
  ModelCleanupBench.cpp
  PersonalizationBench.cpp
  ProgramLatencyBench.cpp
  SpeechBench.cpp
  StartupBench.cpp
  StoreBench.cpp
  TextBench.cpp
  WaylandDictationLatencyBench.cpp
  WhisperBench.cpp
)
