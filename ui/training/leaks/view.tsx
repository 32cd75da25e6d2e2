// The Leaks tab: figures over the period, the final-table ICM summary, the
// weekly review, the tables by spot, position and depth, the most expensive
// mistakes with their replay, and the footer that clears the log. Texts and
// figures come ready from the core's report.
import { oneDecimal, whole } from '../../app/format';
import { t } from '../../app/i18n';
import { LineChart, niceStep, ticksBetween } from '../../shared/chart/chart';
import { TwoPressButton } from '../../shared/two_press/two_press';
import { tt, type LeakReport, type MistakeRow, type Period, type Text, type WeekRow } from './api';
import { PERIODS, type LeaksCtrl } from './ctrl';
import { FreqBars } from './freq_bars';
import { ReplayDialog } from './replay';
import { TendencyChart } from './tendency_chart';
import './leaks.css';

const periodLabel = (p: Period) => (p === 7 ? t('7 jours', '7 days') : p === 30 ? t('30 jours', '30 days') : t('Tout', 'All'));

export interface LeaksNav {
  openTournaments(): void;
  openIcm(): void;
}

function Figure({ label, value, sub, amber }: { label: string; value: Text; sub: Text; amber?: boolean }) {
  return (
    <div class="leak-figure">
      <div class="lf-label">{label}</div>
      <div class={amber ? 'lf-value amber' : 'lf-value'}>{tt(value)}</div>
      <div class="lf-sub muted">{tt(sub)}</div>
    </div>
  );
}

function Figures({ r }: { r: LeakReport }) {
  const f = r.figures;
  if (r.periodEmpty) return <p class="muted leak-none">{tt(r.periodEmptyText)}</p>;
  return (
    <div class="leak-figures">
      <Figure label={t('Décisions jugées', 'Graded decisions')} value={f.decisionsText} sub={f.tournamentsText} />
      <Figure label={t('Correctes', 'Correct')} value={f.correctText} sub={f.errorsText} />
      <Figure label={t('EV perdue', 'EV lost')} value={f.evLostText} sub={f.per100Text} amber={f.evLostAmber} />
      <Figure label={t('Plus grosse fuite', 'Biggest leak')} value={f.leakText} sub={f.leakSub} />
    </div>
  );
}

function IcmBlock({ r, nav }: { r: LeakReport; nav: LeaksNav }) {
  return (
    <section class="block leak-icm">
      <h2>{t('Table finale (ICM)', 'Final table (ICM)')}</h2>
      {r.icm.headline ? (
        <>
          <p>{tt(r.icm.headline)}</p>
          <ul class="leak-icm-groups">{r.icm.lines.map((g, i) => <li key={i}>{tt(g.text)}</li>)}</ul>
        </>
      ) : (
        <p class="muted">{tt(r.icm.emptyText)}</p>
      )}
      <button onClick={nav.openIcm}>{t('Rapport ICM complet et révision', 'Full ICM report and review')}</button>
    </section>
  );
}

// BB lost per 100 decisions by week as a line over the decisions as bars,
// oldest week on the left.
function WeeklyChart({ weeks }: { weeks: WeekRow[] }) {
  const ws = [...weeks].reverse();
  const xs = ws.map((_w, i) => i);
  const top = Math.max(1, ...ws.map((w) => w.per100));
  const yStep = niceStep(top);
  const yHi = Math.ceil(top / yStep) * yStep;
  const nMax = Math.max(1, ...ws.map((w) => w.decisions));
  const nStep = niceStep(nMax);
  const nHi = Math.ceil(nMax / nStep) * nStep;
  return (
    <div class="lw-chart">
      <div class="lw-legend muted">
        <span><i class="sw line" />BB / 100</span>
        <span><i class="sw bar" />{t('décisions', 'decisions')}</span>
      </div>
      <LineChart
        xs={xs}
        xRange={[-0.5, xs.length - 0.5]}
        bars={{ values: ws.map((w) => w.decisions), colour: '#5A667088', range: [0, nHi], ticks: ticksBetween(0, nHi, nStep), label: (v) => whole(v) }}
        lines={[{ values: ws.map((w) => w.per100), colour: '#E39A48', points: true }]}
        width={520}
        height={170}
        margins={{ left: 44, right: 48, top: 10, bottom: 26 }}
        yRange={[0, yHi]}
        yTicks={ticksBetween(0, yHi, yStep)}
        yLabel={(y) => oneDecimal(y)}
        xTicks={xs}
        xLabel={(x) => (ws[x] ? tt(ws[x].dateText) : '')}
        hover={(i) => `${tt(ws[i].dateText)} · ${tt(ws[i].per100Text)} BB / 100 · ${whole(ws[i].decisions)} ${t('décisions', 'decisions')}`}
        ariaLabel={t('BB perdues pour 100 décisions et décisions par semaine', 'BB lost per 100 decisions and decisions per week')}
      />
    </div>
  );
}

function Weekly({ r }: { r: LeakReport }) {
  const w = r.weekly;
  const many = w.weeks.length > 1;
  return (
    <section class="block leak-weekly">
      <h2>{t('Bilan de la semaine', 'Weekly review')} <span class="muted">· {tt(w.current.title)}</span></h2>
      <div class={many ? 'lw-grid' : 'lw-grid one'}>
        <div class="lw-text">
          {w.current.lines.map((l, i) => <p key={i}>{tt(l)}</p>)}
          {w.learning && <p>{tt(w.learning)}</p>}
          {w.trend.length > 0 && (
            <>
              <p class="muted lw-trend-title">
                {t('Par spot, BB perdues pour 100 décisions (semaine dernière → cette semaine, au moins 8 décisions chaque semaine)',
                  'By spot, BB lost per 100 decisions (last week → this week, at least 8 decisions each week)')}
              </p>
              <ul class="lw-trend">
                {w.trend.map((x) => (
                  <li key={x.key}>{tt(x.label)}{t(' : ', ': ')}{tt(x.beforeText)} → <span class={x.improved ? 'good' : 'bad'}>{tt(x.afterText)}</span></li>
                ))}
              </ul>
            </>
          )}
        </div>
        {many && <WeeklyChart weeks={w.weeks} />}
      </div>
      {many && (
        <table class="leak-table lw-table">
          <thead>
            <tr>
              <th>{t('Semaine', 'Week')}</th><th class="num">{t('Décisions', 'Decisions')}</th><th class="num">{t('Correctes', 'Correct')}</th>
              <th class="num">{t('EV perdue', 'EV lost')}</th><th class="num">BB / 100</th><th>{t('Plus grosse fuite', 'Biggest leak')}</th>
            </tr>
          </thead>
          <tbody>
            {w.weeks.map((x) => (
              <tr key={x.start}>
                <td>{tt(x.dateText)}</td>
                <td class="num">{whole(x.decisions)}</td>
                <td class="num">{tt(x.correctText)}</td>
                <td class="num">{tt(x.evLostText)}</td>
                <td class="num">{tt(x.per100Text)}</td>
                <td>{tt(x.leakText)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}

function Spots({ r }: { r: LeakReport }) {
  return (
    <section class="block leak-spots">
      <h2>{t('Par spot', 'By spot')}</h2>
      <p class="muted note">
        {t(
          'Fréquences : ce que tu as joué face à ce que le solveur aurait joué avec exactement les mêmes mains (moyenne de ses fréquences d’équilibre sur tes cartes). Tendance affichée à partir de 20 décisions et 8 points d’écart.',
          'Frequencies: what you played versus what the solver would have played with exactly the same hands (average of its equilibrium frequencies over your cards). A tendency is shown from 20 decisions and an 8-point gap.',
        )}
      </p>
      <TendencyChart spots={r.spots} />
      <table class="leak-table spot-table">
        <thead>
          <tr>
            <th>Spot</th><th>Pos.</th><th class="num">{t('Décisions', 'Decisions')}</th><th class="num">{t('Erreurs', 'Mistakes')}</th>
            <th class="num">{t('EV perdue', 'EV lost')}</th><th>{t('Fréquences (toi / solveur)', 'Frequencies (you / solver)')}</th>
          </tr>
        </thead>
        <tbody>
          {r.spots.map((s) => (
            <tr key={s.key} data-spot={s.key}>
              <td>
                <div>{tt(s.kindLabel)}</div>
                <div class="muted small">{tt(s.band)}</div>
              </td>
              <td>{s.pos}</td>
              <td class="num">
                {whole(s.n)}
                {s.small && <div class="small-sample" title={t('Échantillon trop petit pour parler de tendance', 'Sample too small to call it a tendency')}>{t('petit échantillon', 'small sample')}</div>}
              </td>
              <td class="num">{whole(s.errors)}</td>
              <td class="num">
                <div>{tt(s.evLostText)}</div>
                <div class="muted small">{tt(s.per100Text)}</div>
              </td>
              <td class="spot-freqs">
                <FreqBars bars={s.bars} />
                {s.tendency && <div class="tendency">{tt(s.tendency)}</div>}
                {s.workOnText && <div class="notion">{tt(s.workOnText)}</div>}
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

function PositionsAndDepths({ r }: { r: LeakReport }) {
  return (
    <div class="leak-columns">
      <section class="block">
        <h2>{t('Par position', 'By position')}</h2>
        <table class="leak-table">
          <thead>
            <tr><th>Position</th><th class="num">{t('Décisions', 'Decisions')}</th><th>{t('Joue (toi / solveur)', 'Plays (you / solver)')}</th><th class="num">{t('EV perdue', 'EV lost')}</th></tr>
          </thead>
          <tbody>
            {r.positions.map((p) => (
              <tr key={p.pos}>
                <td>{p.pos}</td>
                <td class="num">{whole(p.n)}</td>
                <td class="plays">
                  {tt(p.playsText)}
                  {p.badge && <span class={p.badgeAmber ? 'pts amber' : 'pts'}>{tt(p.badge)}</span>}
                </td>
                <td class="num">{tt(p.evLostText)} <span class="muted">{tt(p.per100Text)}</span></td>
              </tr>
            ))}
          </tbody>
        </table>
        <p class="muted note">
          {t(
            '« Joue » : part des décisions où tu ne t’es pas couché, face à la part que le solveur aurait jouée avec les mêmes cartes dans les mêmes spots.',
            '“Plays”: share of decisions where you did not fold, versus the share the solver would have played with the same cards in the same spots.',
          )}
        </p>
      </section>
      <section class="block">
        <h2>{t('Par profondeur', 'By stack depth')}</h2>
        <table class="leak-table">
          <thead>
            <tr><th>{t('Tapis effectif', 'Effective stack')}</th><th class="num">{t('Décisions', 'Decisions')}</th><th class="num">{t('Erreurs', 'Mistakes')}</th><th class="num">{t('EV perdue', 'EV lost')}</th></tr>
          </thead>
          <tbody>
            {r.depths.map((d) => (
              <tr key={d.band}><td>{tt(d.label)}</td><td class="num">{whole(d.n)}</td><td class="num">{whole(d.errors)}</td><td class="num">{tt(d.evLostText)}</td></tr>
            ))}
          </tbody>
        </table>
      </section>
    </div>
  );
}

function Mistake({ m, open }: { m: MistakeRow; open: (m: MistakeRow) => void }) {
  return (
    <li class="leak-mistake" data-rank={m.rank}>
      <span class="lm-rank muted">{m.rank}</span>
      <span class={`loss-pill ${m.tone}`}>{tt(m.lossText)}</span>
      <div class="lm-text">
        <div><strong>{m.hand}</strong> {m.label} <span class="muted">{tt(m.dateText)}{m.icm ? ' · ICM' : ''}</span></div>
        <div class="muted">{tt(m.playedText)}</div>
      </div>
      {m.replayable ? (
        <button class="lm-replay" onClick={() => open(m)}>{t('Rejouer', 'Replay')}</button>
      ) : (
        <span class="muted lm-kept" title={t('Main jouée avant l’enregistrement des mains, ou sortie des 150 mains gardées', 'Hand played before hands were recorded, or outside the 150 hands kept')}>
          {t('main non gardée', 'hand not kept')}
        </span>
      )}
    </li>
  );
}

function Mistakes({ r, open }: { r: LeakReport; open: (m: MistakeRow) => void }) {
  return (
    <section class="block leak-mistakes">
      <h2>{t('Tes erreurs les plus coûteuses', 'Your most expensive mistakes')}</h2>
      {r.mistakes.length === 0 ? (
        <p class="muted">{tt(r.mistakesEmptyText)}</p>
      ) : (
        <ol class="leak-mistake-list">{r.mistakes.map((m) => <Mistake key={`${m.key}#${m.decision.at}`} m={m} open={open} />)}</ol>
      )}
    </section>
  );
}

function Header({ ctrl }: { ctrl: LeaksCtrl }) {
  return (
    <div class="leak-head">
      <div>
        <h1>{t('Fuites', 'Leaks')}</h1>
        <p class="lead">
          {t(
            'Tes décisions préflop réelles, jugées par le solveur. Seulement tes mains : rien n’est extrapolé, et un échantillon trop petit est signalé.',
            'Your real preflop decisions, judged by the solver. Only your hands: nothing is extrapolated, and a sample that is too small is flagged.',
          )}
        </p>
      </div>
      {ctrl.report && !ctrl.report.empty && (
        <div class="segmented" role="group" aria-label={t('Période', 'Period')}>
          {PERIODS.map((p) => (
            <button key={p} class={p === ctrl.period ? 'pressed' : ''} aria-pressed={p === ctrl.period} onClick={() => ctrl.setPeriod(p)}>{periodLabel(p)}</button>
          ))}
        </div>
      )}
    </div>
  );
}

export function LeaksPage({ ctrl, nav }: { ctrl: LeaksCtrl; nav: LeaksNav }) {
  const r = ctrl.report;
  return (
    <div class="tab-page leaks-page">
      <Header ctrl={ctrl} />
      {!r && <p class="error">{t('Le rapport des fuites n’a pas pu être calculé.', 'The leak report could not be computed.')}</p>}
      {r && r.empty && (
        <>
          <section class="block leak-empty">
            <p>{tt(r.emptyText)}</p>
            <button class="primary" onClick={nav.openTournaments}>{t('Jouer un tournoi', 'Play a tournament')}</button>
          </section>
          <IcmBlock r={r} nav={nav} />
        </>
      )}
      {r && !r.empty && (
        <>
          <Figures r={r} />
          <IcmBlock r={r} nav={nav} />
          <Weekly r={r} />
          {!r.periodEmpty && <Spots r={r} />}
          {!r.periodEmpty && <PositionsAndDepths r={r} />}
          <Mistakes r={r} open={ctrl.openReplay} />
          <footer class="leak-footer">
            <span class="muted">{tt(r.footer)}</span>
            <TwoPressButton arm={ctrl.arm} id="clear" label={t('Effacer l’historique', 'Clear the history')} confirm={t('Confirmer l’effacement', 'Confirm deletion')} onConfirm={ctrl.clearHistory} />
          </footer>
        </>
      )}
      {ctrl.replay && <ReplayDialog ctrl={ctrl.replay} close={ctrl.closeReplay} />}
    </div>
  );
}
