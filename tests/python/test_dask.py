"""tessaly.dask on a real cluster of four worker processes, against the
single-process conversion of the same rows."""

import numpy
import pandas
import pytest

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")

import tessaly  # noqa: E402
import tessaly.dask as tdask  # noqa: E402
import tessaly.pandas as tp  # noqa: E402

ROWS = 10**7
# distributed 2022.12 on a newer tornado.
pytestmark = pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=4, threads_per_worker=1, processes=True,
                                       dashboard_address=None, silence_logs=40)
    try:
        with distributed.Client(cluster) as client:
            yield client
    finally:
        cluster.close()


def test_ten_million_rows_on_four_workers(client):
    rng = numpy.random.default_rng(13)
    # Days that datetime64[ns] holds, 1677 to 2262.
    days = pandas.Series(rng.integers(-106_000, 106_000, ROWS, dtype=numpy.int64)
                         .astype("datetime64[D]"))
    days[::1000] = pandas.NaT
    expected = tp.to_calendar(days, "hebrew")
    column = dd.from_pandas(days, npartitions=16)
    frame = tdask.to_calendar(column, "hebrew")
    assert len(client.scheduler_info()["workers"]) == 4
    result = frame.compute()
    assert result.equals(expected)
    # And back, on the workers, as Unix days (beyond datetime64[ns]).
    back = tdask.from_calendar(frame, "hebrew", unix_days=True).compute()
    assert back.equals(tp.from_calendar(expected, "hebrew", unix_days=True))


def test_chinese_on_the_workers_uses_the_clients_table(client, chinese_reference):
    # The first 30 years of the shipped table: its last years fail to
    # convert from days here, and would not with the whole table.
    rows = chinese_reference[:30]
    table = tessaly.encode_chinese_table(int(rows[0]["chinese_year"]),
                                         [int(r["table_entry_hex"], 16) for r in rows])
    tessaly.use_chinese_table(table)
    days = pandas.Series(numpy.arange(-21000, -5000, dtype=numpy.int32))
    frame = tdask.to_calendar(dd.from_pandas(days, npartitions=4), "chinese").compute()
    assert frame.equals(tp.to_calendar(days, "chinese"))
    assert frame["leap_month"].any() and frame["year"].isna().any()
    assert frame["year"].iloc[0] == int(rows[0]["chinese_year"])


def test_wrong_arguments(client):
    with pytest.raises(TypeError, match="dask Series"):
        tdask.to_calendar(pandas.Series([0]), "hebrew")
    frame = dd.from_pandas(pandas.DataFrame({"year": [2024], "month": [1]}), npartitions=1)
    with pytest.raises(ValueError, match="day"):
        tdask.from_calendar(frame, "gregorian")
    with pytest.raises(ValueError, match="calendar"):
        tdask.to_calendar(dd.from_pandas(pandas.Series([0]), npartitions=1), "nope")
