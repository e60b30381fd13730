package org.hxengine.test;

import java.util.ArrayList;
import java.util.List;

/** The calls the library made into the test doubles, as "method(argument)", in order. */
public final class HostLog {
    /** The host services: the host class and the bridge class's video methods. */
    public static final HostLog host = new HostLog();
    /** The bridge class's audio methods. */
    public static final HostLog audio = new HostLog();

    private final List<String> calls = new ArrayList<>();

    private HostLog() {}

    public synchronized void record(String method, Object... arguments) {
        StringBuilder call = new StringBuilder(method).append('(');
        for (int i = 0; i < arguments.length; ++i) {
            call.append(i == 0 ? "" : ",").append(arguments[i]);
        }
        calls.add(call.append(')').toString());
    }

    public synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    public synchronized int count(String call) {
        int found = 0;
        for (String each : calls) {
            found += each.equals(call) ? 1 : 0;
        }
        return found;
    }

    public synchronized int indexOf(String call) {
        return calls.indexOf(call);
    }

    /** The index of the first call of `method`, whatever its arguments; -1 when none. */
    public synchronized int indexOfMethod(String method) {
        for (int i = 0; i < calls.size(); ++i) {
            if (calls.get(i).startsWith(method + "(")) {
                return i;
            }
        }
        return -1;
    }
}
