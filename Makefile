# Velmora's commands. `make run` builds and starts the game; `make test` builds
# everything and runs every test (the format check among them). Both first
# install what the machine lacks: `make run` only what the game needs, and
# python3 for the starter army. `make` alone builds what `make run` builds:
# the game, the simulator, the recorder and the starter army in C++; `make
# install` builds and installs the game, through sudo where it must
# (PREFIX=dir for another prefix than /usr/local, DESTDIR as usual); `make
# package` makes build/velmora_*.deb.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
JOBS ?= 2
FUZZ_SECONDS ?= 60
# Matches per node count of `make stats`: 600 keep the 95 % interval of a win
# rate near 50 % within about 4 points and the whole run within a few minutes.
STATS_MATCHES ?= 600
# How long make monkey plays (MONKEY_SEED=S replays a run's moves), and what
# make soak plays.
MONKEY_SECONDS ?= 120
SOAK_SECONDS ?= 300
SOAK_NODES ?= 120
# What make army-stats plays: 100 matches keep a win rate's 95 % interval
# within about 10 points.
ARMY ?= $(BUILD)/velmora-army-hunter
ARMY_SIDE ?= esferas
ARMY_STATS_MATCHES ?= 100

# A folder is configured once, for Ninja (whose check of a built tree takes a
# tenth of a second); a folder configured before with another generator keeps it.
configure = cmake -S . -B $(1) $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja) \
	-DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps deps-game deps-record deps-arena deps-run deps-demo build build-game test run films demo \
	install package bench bench-game bench-army-game bench-frame bench-drawings stats army-stats fuzz monkey \
	soak format clean

# The steps run one at a time (the builds and the tests use both cores
# themselves), so that two installs never contend for dpkg's lock.
.NOTPARALLEL:

# What a user who types `make` wants: what make run builds.
all: build-game

# Installs the Debian packages of a set (see scripts/install-deps.sh). Where
# some are missing and this user can be root neither directly nor through
# sudo, make stops before building, on one line saying what root should run.
deps_stop = $(if $(1),$(error $(1)))
install_deps = $(call deps_stop,$(shell ./scripts/install-deps.sh --check $(1)))@./scripts/install-deps.sh $(1)

deps:
	$(call install_deps,all)

deps-game:
	$(call install_deps,game)

deps-record:
	$(call install_deps,record)

deps-arena:
	$(call install_deps,arena)

# The game's, or with no display the recorder's too (make run films the
# demo), and python3 for the README's arena commands.
deps-run:
	$(call install_deps,run)

deps-demo:
	$(call install_deps,demo)

build: deps
	$(call configure,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

# The game and its data, and the programs of the README's arena commands:
# the simulator, the recorder and the starter army in C++. The build folder
# is configured once; after that the build itself notices a changed
# CMakeLists.txt.
GAME_TARGETS = velmora_game velmora-sim velmora-record velmora-army-hunter
build-game: deps-game
	@[ -f $(BUILD)/CMakeCache.txt ] || $(call configure,$(BUILD))
	@cmake --build $(BUILD) -j $(JOBS) --target $(GAME_TARGETS)

# Every test through CTest, and then why tests were skipped, one line per
# cause; the status is ctest's.
test: build
	scripts/run-tests.sh $(BUILD) --output-on-failure -j $(JOBS)

# The game in the build folder, where its pictures and font are made: full
# screen, or a window where the display has no mode for it; with no display,
# the demo instead. ARGS are the game's options, as a shell reads them:
# make run ARGS='--esferas "python3 my_army.py"'.
run: deps-run build-game
	@scripts/run-game.sh $(BUILD) $(ARGS)

# The README's named match filmed with no display (what make run does where
# there is none): build/demo/velmora-match.mp4 and .gif, filmed again only
# when the recorder or its data change.
films: deps-record build-game
	@scripts/films.sh $(BUILD)

# The game recorded on a private X server: build/demo/velmora-demo.mp4, a GIF
# and a contact sheet.
demo: build-game deps-demo
	@scripts/demo.sh $(BUILD)

# Only what the install rules install is built (no test), so only the game's
# packages are needed; gzip, which packs the manual pages, is essential.
install: deps-game
	@[ -f $(BUILD)/CMakeCache.txt ] || $(call configure,$(BUILD))
	@packaging/install.sh $(BUILD) $(JOBS) $(PREFIX)

package: build
	cmake --build $(BUILD) --target package

# Matches per second and peak memory of the headless simulator, one line per
# board size (the raw output lands in $(BUILD)/bench); then how long the
# game's seeks take, and what a turn of a program's side costs the engine;
# then a league of five armies played by velmora-league, unboxed and boxed,
# against the same matches as velmora-sim tournaments, the database's size
# per match, and table on 100,000 made-up matches (LEAGUE_BENCH_PAIRS
# matches a pair and side, LEAGUE_BENCH_ROUNDS rounds).
LEAGUE_BENCH_PAIRS ?= 20
LEAGUE_BENCH_ROUNDS ?= 2
bench: build
	@scripts/bench.sh $(BUILD) $(BUILD)/bench 120:1000 510:100
	@$(BUILD)/velmora-seek-bench 120 510
	@$(BUILD)/velmora-army-turn-bench 120 510
	@scripts/bench-league.sh $(BUILD) $(BUILD)/bench $(LEAGUE_BENCH_PAIRS) $(LEAGUE_BENCH_ROUNDS)

# Frames per second and CPU use of the real game on a private X server.
bench-game: build-game deps-demo
	cmake --build $(BUILD) -j $(JOBS) --target velmora_frame_probe
	scripts/bench-game.sh $(BUILD)

# The game's frames per second while programs think, against its entry
# screen's, and how soon Esc ends it and them.
bench-army-game: build-game deps-demo
	cmake --build $(BUILD) -j $(JOBS) --target velmora_frame_probe
	scripts/bench-army-game.sh $(BUILD)

# The CPU a frame costs velmora-record, the scene kept and redrawn where it
# changed against every frame drawn whole, in each view and at two sizes.
bench-frame: build-game
	cmake --build $(BUILD) -j $(JOBS) --target velmora-record
	scripts/bench-frame.sh $(BUILD)

# The programs' drawings' cost: the recorder's CPU per frame with 300 of them
# against none, and the game's entry screen while a program draws.
bench-drawings: build-game deps-demo
	cmake --build $(BUILD) -j $(JOBS) --target velmora-record velmora_frame_probe
	scripts/bench-drawings.sh $(BUILD)

# Balance statistics from seeded matches at every node count: the rows, the
# summary tables and the plots land in $(BUILD)/stats.
stats: build
	scripts/stats.sh $(BUILD) $(STATS_MATCHES)

# An army of the user's against the game's own, by board size: the win rate
# of ARMY (a command, as velmora-sim --esferas takes it; a starter army by
# default) playing ARMY_SIDE, over ARMY_STATS_MATCHES matches per node count,
# plotted into $(BUILD)/stats/army-winrate.png.
army-stats: build
	scripts/army-stats.sh $(BUILD) "$(ARMY)" $(ARMY_SIDE) $(ARMY_STATS_MATCHES)

# Each libFuzzer target for FUZZ_SECONDS under AddressSanitizer; the readers
# of a trace and of a program's answers start from real ones, played by
# velmora-sim of $(BUILD).
fuzz: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || $(call configure,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS) --target velmora-sim velmora-army-hunter
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target velmora_fuzzers
	scripts/fuzz-seeds.sh $(BUILD) $(FUZZ_BUILD)/corpus
	@set -e; for f in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  echo "== $$f for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$(basename $$f); \
	  $$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $(FUZZ_BUILD)/corpus/$$(basename $$f); \
	done

# The game under AddressSanitizer and UBSan on a private Xorg, played by
# seeded random real keys and mouse for MONKEY_SECONDS.
monkey: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || $(call configure,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS) --target velmora_monkey
	MONKEY_SECONDS=$(MONKEY_SECONDS) MONKEY_SEED=$(MONKEY_SEED) $(BUILD)/tests/monkey/velmora_monkey

# The game's memory against matches played: F1 every 0.3 s for SOAK_SECONDS
# at SOAK_NODES nodes, and the growth in kB per match.
soak: build-game deps-demo
	SOAK_SECONDS=$(SOAK_SECONDS) SOAK_NODES=$(SOAK_NODES) scripts/soak.sh $(BUILD)

# Formats the C++ sources as .clang-format says. The test that checks it
# covers the folders named in tests/CMakeLists.txt.
FORMAT_DIRS = src tools tests examples
format: deps
	scripts/format.sh fix $(FORMAT_DIRS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
