#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarModel/HeldWork.h"
#include "VeskarModel/ModelFailure.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThreadPool>
#include <QtConcurrent>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// How a flow ended: all its steps ran (or it ended early on purpose), a step
// failed (with the kind of its failure), or it was stopped.
struct FlowResult {
    enum class Outcome { done, failed, cancelled };
    Outcome outcome = Outcome::done;
    FailureKind kind = FailureKind::other;  // when failed
    std::exception_ptr error;               // when failed

    bool done() const { return outcome == Outcome::done; }
    bool failed() const { return outcome == Outcome::failed; }
    bool cancelled() const { return outcome == Outcome::cancelled; }
};

// What a step that lands says about the steps after it.
enum class FlowNext {
    go,   // the next step runs
    end,  // no later step runs; the flow is done
};

namespace FlowParts {
// True for an error that says the work stopped at a stop request.
bool isStop(const std::exception_ptr& error);
template <class F>
struct ResultOf;
template <class T>
struct ResultOf<QFuture<T>> {
    using type = T;
};
}  // namespace FlowParts

// A long piece of the model's work written as linear steps, read top to bottom:
//
//   Flow<State>(owner, pool, "checking the card X")
//       .step([](State& s, const WorkContext& work) { return readSomething(s.input, work); },
//             [this](State& s, Result r) { s.read = std::move(r); return FlowNext::go; })
//       .now([this](State& s) { publish(s.read); })
//       .await([this](State& s) { return otherTask(); })
//       .when([](State& s) { return s.read.changed; },
//             [this](auto& branch) { branch.await([this](State& s) { return tellOthers(s.read); }); })
//       .together([this](State&) { return planAgain(); }, [this](State&) { return lookAround(); })
//       .start([this](State& s, const FlowResult& result) { ... });
//
// - A `step` runs its work on the pool, off the owner's thread, with the flow's
//   work context (its stop check and settings), then lands its result on the
//   owner's thread. `now` runs on the owner's thread only. `await` starts a task
//   on the owner's thread and lands once it has finished, with the finished
//   future (its result, or the error it carries: reading it rethrows).
// - The state is handed from step to step; work and landings never run at the
//   same time, so it is never touched by two threads at once. A work reads only
//   the state and what it captured, never the owner.
// - A landing (and `now`) may say FlowNext::end; one that returns nothing goes
//   on. `when` is a named branch: the steps its second argument adds run only
//   while its condition holds when the flow comes to it, else the flow goes on
//   past them. `together` starts several tasks at once (they read different
//   things) and goes on once every one has finished. `repeat` runs the steps
//   it adds again while its condition holds once they have all landed.
// - One cancel path: the flow stops before its next step or landing once its
//   work context is asked to stop (`stopWith`, the stop key) or its task is
//   cancelled; the end step then runs with `cancelled`. Once the owner is gone
//   nothing lands any more, no later step runs, the end step does not run and
//   the task ends cancelled. Given `holdIn`, each work is held there, so the
//   owner's destructor waits for the work it still runs.
// - One result: a work or landing that throws fails the flow with the kind of
//   its error (a WorkContext::Stopped counts as stopped). The failure is logged
//   once under `veskar.model` with its kind and what the flow was doing, or,
//   with `passFailureUp`, carried by the task for its caller to tell or log.
//
// The first step starts within `start`, in the caller's turn; every landing
// comes on a later turn of the owner's thread. The task finishes after the end
// step ran, so whoever waits for it sees the end step's effects. Steps are
// added before `start`, on the owner's thread.
template <class S>
class Flow {
public:
    using Task = Tasks::Task;
    using End = std::function<void(S&, const FlowResult&)>;

    Flow(QObject* owner, QThreadPool& pool, QString doing, S state = S{})
        : run_(std::make_shared<Run>(owner, pool, std::move(doing), std::move(state))) {
        run_->self = run_;
    }

    // The stop key: the flow stops once the context is asked to stop, and its
    // works are handed this context.
    Flow& stopWith(const WorkContext& work) {
        run_->work = work;
        run_->ownContext = false;
        return *this;
    }
    Flow& holdIn(HeldWork& held) {
        run_->held = &held;
        return *this;
    }
    Flow& passFailureUp() {
        run_->passUp = true;
        return *this;
    }

    // Work off the owner's thread, then its landing on it. `work(S&, const
    // WorkContext&)` returns a value (or nothing); `land(S&, value)` (or
    // `land(S&)`) returns FlowNext or nothing. Without a landing the value is dropped.
    template <class Work, class Land>
    Flow& step(Work work, Land land) {
        using R = std::invoke_result_t<Work&, S&, const WorkContext&>;
        run_->steps.push_back([work = std::move(work), land = std::move(land)](const std::shared_ptr<Run>& run) mutable {
            run->template startWork<R>(work, land);
        });
        return *this;
    }
    template <class Work>
    Flow& step(Work work) {
        return step(std::move(work), [](S&, auto&&...) {});
    }

    // A step on the owner's thread only: `now(S&)` returns FlowNext or nothing.
    template <class Now>
    Flow& now(Now now) {
        run_->steps.push_back([now = std::move(now)](const std::shared_ptr<Run>& run) mutable {
            run->proceed(Run::nextOf([&] { return now(run->state); }));
        });
        return *this;
    }

    // Starts a task on the owner's thread (`start(S&)` returns a QFuture) and
    // lands once it has finished: `land(S&, const QFuture<T>&)` returns FlowNext
    // or nothing. Without a landing the task's outcome is not looked at.
    template <class Start, class Land>
    Flow& await(Start start, Land land) {
        run_->steps.push_back([start = std::move(start), land = std::move(land)](const std::shared_ptr<Run>& run) mutable {
            auto future = start(run->state);
            using F = decltype(future);
            run->template whenLanded<typename FlowParts::ResultOf<F>::type>(future, [run, land](const F& finished) mutable {
                if (run->stopped()) return run->finish(cancelledResult());
                run->landWith([&] { return land(run->state, finished); });
            });
        });
        return *this;
    }
    template <class Start>
    Flow& await(Start start) {
        return await(std::move(start), [](S&, const auto&) {});
    }

    // A branch: `condition(S&)` is asked on the owner's thread once the step
    // before it has landed; while it holds, the steps `branch(Flow&)` adds run
    // next, else the flow goes on after them.
    template <class Condition, class Branch>
    Flow& when(Condition condition, Branch branch) {
        const size_t at = run_->steps.size();
        run_->steps.emplace_back();  // set below, once the branch's steps are known
        branch(*this);
        const size_t past = run_->steps.size();
        run_->steps[at] = [condition = std::move(condition), past](const std::shared_ptr<Run>& run) mutable {
            if (!condition(run->state)) run->at = past;
            run->proceed(FlowNext::go);
        };
        return *this;
    }

    // A loop: the steps `body(Flow&)` adds run, and run again from the first of
    // them while `again(S&)`, asked on the owner's thread once the last of them
    // has landed, holds; then the flow goes on after them. A step of the body
    // that ends the flow ends the loop with it.
    template <class Body, class Again>
    Flow& repeat(Body body, Again again) {
        const size_t first = run_->steps.size();
        body(*this);
        run_->steps.push_back([again = std::move(again), first](const std::shared_ptr<Run>& run) mutable {
            if (again(run->state)) run->at = first;
            run->proceed(FlowNext::go);
        });
        return *this;
    }

    // Starts a task with each of `starts` (each `start(S&)` returns a QFuture)
    // in turn on the owner's thread, and lands once all have finished; their
    // outcomes are not looked at.
    template <class... Starts>
    Flow& together(Starts... starts) {
        static_assert(sizeof...(Starts) > 1, "a group runs more than one task");
        run_->steps.push_back([starts...](const std::shared_ptr<Run>& run) mutable {
            auto left = std::make_shared<size_t>(sizeof...(Starts));
            const auto landed = [run, left] {
                if (--*left > 0) return;
                if (run->stopped()) return run->finish(cancelledResult());
                run->proceed(FlowNext::go);
            };
            const auto startOne = [&run, &landed](auto& start) {
                auto future = start(run->state);
                using F = decltype(future);
                run->template whenLanded<typename FlowParts::ResultOf<F>::type>(future, [landed](const F&) { landed(); });
            };
            (startOne(starts), ...);
        });
        return *this;
    }

    // Starts the first step now; `end` runs on the owner's thread with the
    // result. A flow whose steps all run on the owner's thread (or that ends
    // at its first step) has ended when this returns.
    Task start(End end = {}) {
        const std::shared_ptr<Run> run = std::move(run_);
        run->end = std::move(end);
        run->promise->start();
        const Task task = run->promise->future();
        if (run->ownContext) run->work.stopWhen([task] { return task.isCanceled(); });
        run->proceed(FlowNext::go);
        return task;
    }

private:
    static FlowResult cancelledResult() { return FlowResult{FlowResult::Outcome::cancelled, FailureKind::other, nullptr}; }

    struct Run {
        Run(QObject* o, QThreadPool& p, QString d, S s)
            : owner(o), pool(p), doing(std::move(d)), state(std::move(s)), promise(std::make_shared<QPromise<void>>()) {}

        QObject* owner;
        QThreadPool& pool;
        QString doing;
        S state;
        WorkContext work;
        bool ownContext = true;
        HeldWork* held = nullptr;
        bool passUp = false;
        std::vector<std::function<void(const std::shared_ptr<Run>&)>> steps;
        size_t at = 0;
        End end;
        // Shared so that a landing dropped with the owner's watchers ends the
        // task (a promise left unfinished ends cancelled when it goes).
        std::shared_ptr<QPromise<void>> promise;
        bool ended = false;

        bool stopped() const { return work.stopRequested() || promise->future().isCanceled(); }

        template <class Call>
        static FlowNext nextOf(Call&& call) {
            using N = std::invoke_result_t<Call&>;
            if constexpr (std::is_void_v<N>) {
                call();
                return FlowNext::go;
            } else {
                return call();
            }
        }

        // Runs a landing on the owner's thread: a throw fails the flow.
        template <class Call>
        void landWith(Call&& call) {
            FlowNext next = FlowNext::go;
            try {
                next = nextOf(call);
            } catch (...) {
                return fail(std::current_exception());
            }
            proceed(next);
        }

        template <class R, class Work, class Land>
        void startWork(Work& work, Land& land) {
            const std::shared_ptr<Run> self = shared();
            struct Nothing {};
            using Value = std::conditional_t<std::is_void_v<R>, Nothing, R>;
            // The work's error travels as a value, so that whoever waits for
            // the work (HeldWork) never has it rethrown.
            struct Carried {
                std::optional<Value> value;
                std::exception_ptr error;
            };
            const QFuture<Carried> ran = QtConcurrent::run(&pool, [self, work]() mutable -> Carried {
                const WorkContext::Binding binding(self->work);
                try {
                    if constexpr (std::is_void_v<R>) {
                        work(self->state, self->work);
                        return Carried{Nothing{}, nullptr};
                    } else {
                        return Carried{work(self->state, self->work), nullptr};
                    }
                } catch (...) {
                    return Carried{std::nullopt, std::current_exception()};
                }
            });
            if (held) held->hold(QFuture<void>(ran));
            whenLanded<Carried>(ran, [self, land](const QFuture<Carried>& finished) mutable {
                if (self->stopped()) return self->finish(cancelledResult());
                if (finished.resultCount() == 0) return self->finish(cancelledResult());
                Carried carried = finished.result();
                if (carried.error) return self->fail(carried.error);
                self->landWith([&] {
                    if constexpr (std::is_void_v<R>)
                        return land(self->state);
                    else if constexpr (std::is_invocable_v<Land&, S&, Value&&>)
                        return land(self->state, std::move(*carried.value));
                    else
                        return land(self->state);
                });
            });
        }

        // As Tasks::whenFinished, through a watcher named after the flow and
        // the step that waits, so that a slow landing can be told by its name
        // (the landing is the event the watcher gets).
        template <class T, class Land>
        void whenLanded(const QFuture<T>& future, Land land) {
            auto* watcher = new QFutureWatcher<T>(owner);
            watcher->setObjectName(doing + QStringLiteral(", step %1 of %2").arg(at).arg(steps.size()));
            QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, land = std::move(land)]() mutable {
                watcher->deleteLater();
                land(watcher->future());
            });
            watcher->setFuture(future);
        }

        std::shared_ptr<Run> shared() {
            // The steps hold the run; the run is reached only through them.
            return self.lock();
        }
        std::weak_ptr<Run> self;

        void proceed(FlowNext next) {
            if (ended) return;
            if (next == FlowNext::end) return finish(FlowResult{});
            if (stopped()) return finish(cancelledResult());
            if (at >= steps.size()) return finish(FlowResult{});
            auto& step = steps[at++];
            try {
                step(shared());
            } catch (...) {
                fail(std::current_exception());
            }
        }

        void fail(const std::exception_ptr& thrown) {
            const std::exception_ptr error = ModelFailure::unwrapped(thrown);
            if (FlowParts::isStop(error)) return finish(cancelledResult());
            finish(FlowResult{FlowResult::Outcome::failed, ModelFailure::of(error), error});
        }

        void finish(const FlowResult& result) {
            if (ended) return;
            ended = true;
            if (result.failed() && !passUp) ModelFailure::passedOver(result.error, doing);
            if (end) {
                try {
                    end(state, result);
                } catch (...) {
                    ModelFailure::passedOver(doing + QStringLiteral(" (its end step)"));
                }
            }
            if (result.failed() && passUp) promise->setException(result.error);
            promise->finish();
        }
    };

    std::shared_ptr<Run> run_;

public:
    // Not copyable: a flow is built once and started once.
    Flow(const Flow&) = delete;
    Flow& operator=(const Flow&) = delete;
};
