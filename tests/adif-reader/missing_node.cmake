message(FATAL_ERROR "node was not found when the build was configured: run scripts/install-deps.sh --tests "
                    "(it installs nodejs, npm and the ADIF reader), then configure the build again.")
