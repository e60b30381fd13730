# The test that stands in for the JVM tests when the build found no JDK 17: it fails, saying why.
message(FATAL_ERROR "no JDK 17 was found when this build was configured, so the JVM tests of the Android "
                    "library cannot run: install openjdk-17-jdk-headless (scripts/setup installs it) and "
                    "configure again")
